// The procedure as GIMP 3 sees it: registration, arguments, run modes and
// the one undo step. The pixels are moved by BandSmoothing.
#include <libgimp/gimp.h>

#include "gimp/BandSmoothing.h"
#include "gimp/ProcedureText.h"
#include "gimp/gimp3/DialogGimp3.h"

namespace {

// GObject instance structure for the plug-in type: the parent instance is its only member, so the
// type adds no per-instance state to GimpPlugIn.
struct Glissade {
    GimpPlugIn parent;
};
// Class structure to match; glissade_class_init fills in the parent's virtual methods.
struct GlissadeClass {
    GimpPlugInClass parent;
};

// Builds the return values for a failed run: the message goes into a GError in the
// GIMP_PLUG_IN_ERROR domain with code 0, and status tells GIMP whether the caller or the execution
// failed.
GimpValueArray* failure(GimpProcedure* procedure, GimpPDBStatusType status, const char* message) {
    return gimp_procedure_new_return_values(procedure, status, g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, message));
}

// Smooths the part of the drawable the selection covers into its shadow,
// which then blends into the drawable through the selection.
BandSmoothingEnd smoothDrawable(GimpDrawable* drawable, int radius) {
    // Filled by gimp_drawable_mask_intersect with the part of the drawable the selection bounds
    // cover, in drawable coordinates.
    gint x = 0, y = 0, width = 0, height = 0;
    // an empty intersection of selection and layer: nothing to change
    if (!gimp_drawable_mask_intersect(drawable, &x, &y, &width, &height))
        return BandSmoothingEnd::finished;
    // The source is read and the shadow written over the same rectangle, so pixels outside area
    // stay as they were.
    GeglBuffer* source = gimp_drawable_get_buffer(drawable);
    GeglBuffer* shadow = gimp_drawable_get_shadow_buffer(drawable);
    const GeglRectangle area = {x, y, width, height};
    // The progress callback passes each completed fraction to GIMP's progress bar and returns
    // gimp_progress_update's result to smoothBuffer.
    const BandSmoothingEnd end = smoothBuffer(source, shadow, area, gimp_drawable_get_format(drawable), radius,
                                              [](double done) { return gimp_progress_update(done); });
    // Both buffers are released before the merge, so the written shadow tiles have reached GIMP
    // when the shadow is merged.
    g_object_unref(shadow);
    g_object_unref(source);
    // Only a finished smoothing is merged; on cancel, out of memory or an unsupported format the
    // shadow is dropped and the drawable keeps its pixels.
    if (end == BandSmoothingEnd::finished) {
        // TRUE pushes the merge onto the undo stack, inside the group that run opens, and the
        // update redraws only the changed rectangle.
        gimp_drawable_merge_shadow(drawable, TRUE);
        gimp_drawable_update(drawable, x, y, width, height);
    }
    return end;
}

// Entry point for every run mode: it checks the drawables, takes the radius, smooths each drawable
// in turn and turns the result into a PDB status.
GimpValueArray* run(GimpProcedure* procedure, GimpRunMode runMode, GimpImage* image, GimpDrawable** drawables,
                    GimpProcedureConfig* config, gpointer) {
    // GEGL must be set up before any drawable buffer is opened; the tile cache is limited before
    // the first buffer as well.
    gegl_init(nullptr, nullptr);
    limitTileCache();
    if (!drawables || !drawables[0])
        return failure(procedure, GIMP_PDB_CALLING_ERROR, "Glissade needs a layer to smooth.");
    // Every drawable is checked before any is touched, so a selection mixing RGB and other layers
    // fails with nothing changed.
    for (GimpDrawable** drawable = drawables; *drawable; ++drawable)
        if (!gimp_drawable_is_rgb(*drawable) || !smoothingFormatOf(gimp_drawable_get_format(*drawable)))
            return failure(procedure, GIMP_PDB_CALLING_ERROR, "Glissade works on RGB and RGBA layers only.");

    // the procedure's config holds the last values in the other run modes
    if (runMode == GIMP_RUN_INTERACTIVE && !askRadius(procedure, config, drawables[0]))
        return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
    // defaultRadius stays when the config gives no value.
    int radius = defaultRadius;
    g_object_get(config, "radius", &radius, nullptr);

    gimp_progress_init("Glissade");
    // several layers change together: one undo step
    gimp_image_undo_group_start(image);
    // The loop stops at the first drawable whose smoothing does not finish; drawables smoothed
    // before it keep their change, inside the same undo group.
    BandSmoothingEnd end = BandSmoothingEnd::finished;
    for (GimpDrawable** drawable = drawables; *drawable && end == BandSmoothingEnd::finished; ++drawable)
        end = smoothDrawable(*drawable, radius);
    // The group is closed on every path, including a cancelled or failed smoothing.
    gimp_image_undo_group_end(image);
    gimp_progress_update(1.0);
    // Non-interactive runs skip the display refresh.
    if (runMode != GIMP_RUN_NONINTERACTIVE)
        gimp_displays_flush();

    // Each smoothing end maps onto one PDB status; an unsupported format found here gets the same
    // calling error as the check before the dialog.
    switch (end) {
    case BandSmoothingEnd::finished:
        break;
    case BandSmoothingEnd::cancelled:
        return gimp_procedure_new_return_values(procedure, GIMP_PDB_CANCEL, nullptr);
    case BandSmoothingEnd::outOfMemory:
        return failure(procedure, GIMP_PDB_EXECUTION_ERROR,
                       "Glissade: not enough memory to smooth this layer; it is unchanged.");
    case BandSmoothingEnd::unsupportedFormat:
        return failure(procedure, GIMP_PDB_CALLING_ERROR, "Glissade works on RGB and RGBA layers only.");
    }
    return gimp_procedure_new_return_values(procedure, GIMP_PDB_SUCCESS, nullptr);
}

// GIMP asks for the procedures the plug-in offers: one newly allocated name in a one-element list.
GList* queryProcedures(GimpPlugIn*) {
    return g_list_append(nullptr, g_strdup(GLISSADE_PROCEDURE));
}

// Any name but GLISSADE_PROCEDURE gets nullptr; run is the function GIMP calls for each run.
GimpProcedure* createProcedure(GimpPlugIn* plugIn, const gchar* name) {
    if (g_strcmp0(name, GLISSADE_PROCEDURE) != 0)
        return nullptr;
    GimpProcedure* procedure = gimp_image_procedure_new(plugIn, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
    // "RGB*" accepts RGB images with or without alpha.
    gimp_procedure_set_image_types(procedure, "RGB*");
    // The menu entry is enabled with one drawable or with several selected.
    gimp_procedure_set_sensitivity_mask(procedure, GimpProcedureSensitivityMask(GIMP_PROCEDURE_SENSITIVE_DRAWABLE |
                                                                                GIMP_PROCEDURE_SENSITIVE_DRAWABLES));
    gimp_procedure_set_menu_label(procedure, GLISSADE_MENU_LABEL);
    gimp_procedure_add_menu_path(procedure, GLISSADE_MENU_PATH);
    gimp_procedure_set_documentation(procedure, GLISSADE_BLURB, GLISSADE_HELP, name);
    gimp_procedure_set_attribution(procedure, GLISSADE_AUTHOR, GLISSADE_COPYRIGHT, GLISSADE_DATE);
    // The radius argument is an integer bounded by minimumRadius and maximumRadius; its default is
    // also the value run falls back to.
    gimp_procedure_add_int_argument(procedure, "radius", "_Radius", GLISSADE_RADIUS_BLURB, minimumRadius, maximumRadius,
                                    defaultRadius, G_PARAM_READWRITE);
    return procedure;
}

// no translations of its own
gboolean noTranslations(GimpPlugIn*, const gchar*, gchar**, gchar**) {
    // FALSE tells GIMP there is no message catalogue to set up.
    return FALSE;
}

}  // namespace

// Generates glissade_get_type, which registers Glissade as a GimpPlugIn subclass and ties it to
// glissade_class_init and glissade_init.
G_DEFINE_TYPE(Glissade, glissade, GIMP_TYPE_PLUG_IN)

static void glissade_class_init(GlissadeClass* glissadeClass) {
    // The three virtual methods GIMP calls are filled in here; the rest stay as the parent class
    // sets them.
    GimpPlugInClass* plugInClass = GIMP_PLUG_IN_CLASS(glissadeClass);
    plugInClass->query_procedures = queryProcedures;
    plugInClass->create_procedure = createProcedure;
    plugInClass->set_i18n = noTranslations;
}

// Nothing to set up per instance.
static void glissade_init(Glissade*) {}

// Hands the plug-in type to GIMP's main loop, which creates the plug-in and calls queryProcedures
// and createProcedure.
GIMP_MAIN(glissade_get_type())
