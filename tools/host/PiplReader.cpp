/*
 * Finds the plug-in's PIPL resource 16000, walks its property list and keeps the few properties a
 * host needs, along with every key it sees. readPipl checks each property's 16-byte header and
 * data length against the resource size before takeProperty decodes it. takeProperty picks the
 * decoder by key. The entry point comes only from the key for the architecture this program was
 * built for, and if that key is missing, readPipl fails.
 */
#include "PiplReader.h"

#include <cstdint>
#include <cstring>

namespace {

#ifdef _WIN64
const char* const ownEntryKey = "8664";
#else
const char* const ownEntryKey = "wx86";
#endif

// Four-character codes are stored as little-endian integers: read them back to front.
std::string fourCharCode(const unsigned char* bytes) {
    return std::string{static_cast<char>(bytes[3]), static_cast<char>(bytes[2]), static_cast<char>(bytes[1]),
                       static_cast<char>(bytes[0])};
}

uint32_t readUint32(const unsigned char* bytes) {
    // Byte 3 is cast to uint32_t before shifting, so a byte of 0x80 or more does not shift into an
    // int's sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string pascalString(const unsigned char* data, uint32_t length) {
    if (length == 0)
        return {};
    // The length byte is trusted only within the property: with 5 bytes of data, a length byte of
    // 4 gives 4 characters, and one of 9 is cut to 4.
    const uint32_t count = data[0] < length ? data[0] : length - 1;
    return std::string(reinterpret_cast<const char*>(data + 1), count);
}

std::string cString(const unsigned char* data, uint32_t length) {
    // strnlen stops at the property's end when the string has no terminator.
    return std::string(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), length));
}

void takeProperty(const std::string& key, const unsigned char* data, uint32_t length, PiplInfo& info) {
    // Every key is recorded in the order read, known or not. A repeated key overwrites the earlier
    // value, except fici, which appends.
    info.keys.push_back(key);
    if (key == "kind" && length >= 4)
        info.kind = fourCharCode(data);
    else if (key == "name")
        info.name = pascalString(data, length);
    else if (key == "catg")
        info.category = pascalString(data, length);
    else if (key == ownEntryKey) {
        info.entryPoint = cString(data, length);
        info.entryPointKey = key;
    } else if (key == "mode" && length >= 4)
        info.modes = readUint32(data);
    else if (key == "enbl")
        info.enableRule = cString(data, length);
    else if (key == "fici")
        for (uint32_t offset = 0; offset + 4 <= length; offset += 4)
            info.filterCaseFlags.push_back(data[offset + 2]);
}

}  // namespace

bool readPipl(HMODULE module, PiplInfo& info, std::string& error) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(16000), "PIPL");
    if (!found) {
        error = "the plug-in has no PIPL resource 16000";
        return false;
    }
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const unsigned char* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (!bytes || size < 10) {
        error = "the PIPL resource is too short";
        return false;
    }
    // The property count sits at bytes 6 to 9, little-endian, and the first property starts right
    // after it.
    const uint32_t count = readUint32(bytes + 6);
    DWORD offset = 10;
    for (uint32_t property = 0; property < count; ++property) {
        // offset never exceeds size here, so the unsigned subtraction is the number of bytes left.
        if (size - offset < 16) {
            error = "the PIPL resource ends inside property " + std::to_string(property);
            return false;
        }
        const std::string key = fourCharCode(bytes + offset + 4);
        const uint32_t length = readUint32(bytes + offset + 12);
        // Data follows its header directly, and the next property starts right after the data with
        // no padding.
        offset += 16;
        if (length > size - offset) {
            error = "property '" + key + "' runs past the end of the PIPL resource";
            return false;
        }
        takeProperty(key, bytes + offset, length, info);
        offset += length;
    }
    if (info.entryPoint.empty()) {
        error = std::string("the PIPL has no entry point for this architecture ('") + ownEntryKey + "')";
        return false;
    }
    return true;
}
