// The procedure as GIMP 2.10 sees it: registration, arguments, run modes and
// the one undo step. The pixels are moved by BandSmoothing.
#include <libgimp/gimp.h>

#include <string>

#include "gimp/BandSmoothing.h"
#include "gimp/ProcedureText.h"
#include "gimp/gimp2/DialogGimp2.h"

namespace {

void query() {
    // The order fixes the indices run reads: 0 run mode, 2 drawable, 3 radius.
    static const GimpParamDef arguments[] = {
        {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
         const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }")},
        {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Input image")},
        {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("Input drawable")},
        {GIMP_PDB_INT32, const_cast<gchar*>("radius"), const_cast<gchar*>(GLISSADE_RADIUS_BLURB)},
    };
    // "RGB*" offers the procedure on RGB images, with or without alpha.
    gimp_install_procedure(GLISSADE_PROCEDURE, GLISSADE_BLURB, GLISSADE_HELP, GLISSADE_AUTHOR, GLISSADE_COPYRIGHT,
                           GLISSADE_DATE, GLISSADE_MENU_LABEL, "RGB*", GIMP_PLUGIN, G_N_ELEMENTS(arguments), 0,
                           arguments, nullptr);
    gimp_plugin_menu_register(GLISSADE_PROCEDURE, GLISSADE_MENU_PATH);
}

// The status and, for a failure, its message: what the caller of the
// procedure sees. GIMP reads them after run() returns and the plug-in ends
// soon after, so they are not freed.
GimpParam* answer(GimpPDBStatusType status, const std::string& message, gint* count) {
    // Two slots are always allocated; the count is 1 when there is no message, so an empty string
    // is never returned.
    GimpParam* values = g_new0(GimpParam, 2);
    values[0].type = GIMP_PDB_STATUS;
    values[0].data.d_status = status;
    values[1].type = GIMP_PDB_STRING;
    values[1].data.d_string = g_strdup(message.c_str());
    *count = message.empty() ? 1 : 2;
    return values;
}

GimpPDBStatusType smoothDrawable(gint32 drawable, int radius, std::string& message) {
    gint x = 0, y = 0, width = 0, height = 0;
    // an empty intersection of selection and layer: nothing to change
    if (!gimp_drawable_mask_intersect(drawable, &x, &y, &width, &height))
        return GIMP_PDB_SUCCESS;
    gimp_progress_init("Glissade");
    GeglBuffer* source = gimp_drawable_get_buffer(drawable);
    // The result goes to the shadow buffer, so a cancel or a failure leaves the layer unchanged.
    GeglBuffer* shadow = gimp_drawable_get_shadow_buffer(drawable);
    const GeglRectangle area = {x, y, width, height};
    // gimp_progress_update's answer is passed back as is, so a false answer stops the smoothing.
    const BandSmoothingEnd end = smoothBuffer(source, shadow, area, gimp_drawable_get_format(drawable), radius,
                                              [](double done) { return gimp_progress_update(done); });
    g_object_unref(shadow);
    g_object_unref(source);
    switch (end) {
    case BandSmoothingEnd::finished:
        break;
    case BandSmoothingEnd::cancelled:
        return GIMP_PDB_CANCEL;
    case BandSmoothingEnd::outOfMemory:
        message = "Glissade: not enough memory to smooth this layer; the image is unchanged.";
        return GIMP_PDB_EXECUTION_ERROR;
    case BandSmoothingEnd::unsupportedFormat:
        message = "Glissade works on RGB and RGBA layers only.";
        return GIMP_PDB_CALLING_ERROR;
    }
    // the shadow blends into the layer through the selection, as one undo step
    gimp_drawable_merge_shadow(drawable, TRUE);
    // Redraws only the rectangle that changed.
    gimp_drawable_update(drawable, x, y, width, height);
    gimp_progress_update(1.0);
    return GIMP_PDB_SUCCESS;
}

void run(const gchar*, gint parameterCount, const GimpParam* parameters, gint* answerCount, GimpParam** answers) {
    // GEGL is set up, and its cache capped, before any buffer is used.
    gegl_init(nullptr, nullptr);
    limitTileCache();
    // Parameters 0 and 2 are read below, so fewer than three are refused first.
    if (parameterCount < 3) {
        *answers = answer(GIMP_PDB_CALLING_ERROR, "Glissade needs a run mode, an image and a drawable.", answerCount);
        return;
    }
    const auto runMode = static_cast<GimpRunMode>(parameters[0].data.d_int32);
    const gint32 drawable = parameters[2].data.d_drawable;

    // The default stands unless a radius was stored under the procedure's name, which
    // gimp_get_data then copies over it.
    int radius = defaultRadius;
    gimp_get_data(GLISSADE_PROCEDURE, &radius);
    switch (runMode) {
    case GIMP_RUN_INTERACTIVE:
        if (!askRadius(drawable, radius)) {
            *answers = answer(GIMP_PDB_CANCEL, "", answerCount);
            return;
        }
        break;
    case GIMP_RUN_NONINTERACTIVE:
        if (parameterCount != 4) {
            *answers = answer(GIMP_PDB_CALLING_ERROR,
                              "Glissade takes four arguments: run mode, image, drawable "
                              "and radius.",
                              answerCount);
            return;
        }
        // Only a non-interactive call takes the radius from its fourth argument.
        radius = parameters[3].data.d_int32;
        break;
    // Keeps the stored radius, or the default when none was stored.
    case GIMP_RUN_WITH_LAST_VALS:
        break;
    }
    // The range is checked in every mode, a stored value included.
    if (radius < minimumRadius || radius > maximumRadius) {
        *answers =
            answer(GIMP_PDB_CALLING_ERROR,
                   "Glissade: the radius must be between 0 and 100, not " + std::to_string(radius) + ".", answerCount);
        return;
    }
    if (!gimp_item_is_drawable(drawable) || !gimp_drawable_is_rgb(drawable)) {
        *answers = answer(GIMP_PDB_CALLING_ERROR, "Glissade works on RGB and RGBA layers only.", answerCount);
        return;
    }

    std::string message;
    const GimpPDBStatusType status = smoothDrawable(drawable, radius, message);
    if (status == GIMP_PDB_SUCCESS) {
        // A non-interactive call leaves flushing the displays to its caller.
        if (runMode != GIMP_RUN_NONINTERACTIVE)
            gimp_displays_flush();
        // The radius is stored only after an interactive success, so a repeat with the last values
        // uses the dialog's choice.
        if (runMode == GIMP_RUN_INTERACTIVE)
            gimp_set_data(GLISSADE_PROCEDURE, &radius, sizeof radius);
    }
    *answers = answer(status, message, answerCount);
}

}  // namespace

// No init or quit handlers; query registers the procedure and run does the work, and MAIN()
// supplies the entry point that dispatches to them.
const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
