/*
 * Carries orientation and ICC profile between WIC frames and an image description. On reading, the
 * container format from the frame's metadata reader picks the EXIF query, and the colour contexts
 * are searched for the first ICC profile. On writing, the profile goes in as one colour context
 * and the orientation through the metadata writer. Failures are silent: the field is left empty or
 * unwritten.
 */
#include "WicMetadata_win.h"

#include <vector>

#include "WicSupport.h"

namespace {

// EXIF tag 274, in the first image directory: inside APP1 in a JPEG file, the
// file's own directory in a TIFF file.
const wchar_t* orientationQuery(const GUID& container) {
    if (IsEqualGUID(container, GUID_ContainerFormatJpeg))
        return L"/app1/ifd/{ushort=274}";
    if (IsEqualGUID(container, GUID_ContainerFormatTiff))
        return L"/ifd/{ushort=274}";
    return nullptr;
}

// GUID_NULL when the frame has no metadata reader, which orientationQuery maps to no query.
GUID containerOf(IWICBitmapFrameDecode* frame) {
    GUID container = GUID_NULL;
    ComRef<IWICMetadataQueryReader> reader;
    if (SUCCEEDED(frame->GetMetadataQueryReader(reader.out())))
        reader->GetContainerFormat(&container);
    return container;
}

int orientationOf(IWICBitmapFrameDecode* frame) {
    ComRef<IWICMetadataQueryReader> reader;
    const wchar_t* query = orientationQuery(containerOf(frame));
    if (!query || FAILED(frame->GetMetadataQueryReader(reader.out())))
        return 0;
    PROPVARIANT value;
    PropVariantInit(&value);
    int orientation = 0;
    // Only an unsigned 16-bit value from 1 to 8 counts; any other result leaves 0.
    if (SUCCEEDED(reader->GetMetadataByName(query, &value)) && value.vt == VT_UI2 && value.uiVal >= 1 &&
        value.uiVal <= 8)
        orientation = value.uiVal;
    PropVariantClear(&value);
    return orientation;
}

std::string profileOf(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
    UINT count = 0;
    // The first call only counts the contexts.
    if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0)
        return std::string();
    std::vector<IWICColorContext*> contexts(count, nullptr);
    std::string profile;
    UINT made = 0;
    // If any context cannot be created, made stays below count, no profile is read, and only the
    // contexts made are released.
    while (made < count && SUCCEEDED(factory->CreateColorContext(&contexts[made])))
        ++made;
    UINT given = 0;
    if (made == count && SUCCEEDED(frame->GetColorContexts(count, contexts.data(), &given))) {
        // The first context that is a profile with bytes wins; a failed copy clears it so the
        // search goes on.
        for (UINT i = 0; i < given && profile.empty(); ++i) {
            WICColorContextType type{};
            UINT bytes = 0;
            if (FAILED(contexts[i]->GetType(&type)) || type != WICColorContextProfile ||
                FAILED(contexts[i]->GetProfileBytes(0, nullptr, &bytes)) || bytes == 0)
                continue;
            profile.resize(bytes);
            if (FAILED(contexts[i]->GetProfileBytes(bytes, reinterpret_cast<BYTE*>(profile.data()), &bytes)))
                profile.clear();
        }
    }
    for (UINT i = 0; i < made; ++i)
        contexts[i]->Release();
    return profile;
}

}  // namespace

void readMetadata(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, Image& description) {
    description.orientation = orientationOf(frame);
    description.iccProfile = profileOf(factory, frame);
}

void writeMetadata(IWICImagingFactory* factory, IWICBitmapFrameEncode* frame, const GUID& container,
                   const Image& description) {
    // A profile the factory rejects is dropped, and SetColorContexts's result is not checked.
    if (!description.iccProfile.empty()) {
        ComRef<IWICColorContext> context;
        const auto* bytes = reinterpret_cast<const BYTE*>(description.iccProfile.data());
        if (SUCCEEDED(factory->CreateColorContext(context.out())) &&
            SUCCEEDED(context->InitializeFromMemory(bytes, static_cast<UINT>(description.iccProfile.size()))))
            frame->SetColorContexts(1, &context.p);
    }
    const wchar_t* query = orientationQuery(container);
    ComRef<IWICMetadataQueryWriter> writer;
    // Orientation 0 means none, and only JPEG and TIFF have a query, so other containers get no
    // orientation.
    if (description.orientation == 0 || !query || FAILED(frame->GetMetadataQueryWriter(writer.out())))
        return;
    PROPVARIANT value;
    PropVariantInit(&value);
    value.vt = VT_UI2;
    value.uiVal = static_cast<USHORT>(description.orientation);
    writer->SetMetadataByName(query, &value);
}
