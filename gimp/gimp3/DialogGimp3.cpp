#include "gimp/gimp3/DialogGimp3.h"

#include <libgimp/gimpui.h>

#include <vector>

#include "gimp/BandSmoothing.h"

namespace {

struct PreviewSource {
    GimpDrawable* drawable;
    GimpProcedureConfig* config;
};

// Smooths what the preview shows (reading around it as far as the radius
// reaches) and draws it; GimpPreview calls this a moment after the last change.
void drawPreview(GimpPreview* preview, PreviewSource* source) {
    int radius = defaultRadius;
    g_object_get(source->config, "radius", &radius, nullptr);
    gint x = 0, y = 0, width = 0, height = 0;
    gimp_preview_get_position(preview, &x, &y);
    gimp_preview_get_size(preview, &width, &height);
    const GeglRectangle area = {x, y, width, height};
    const Babl* format = gimp_drawable_get_format(source->drawable);
    GeglBuffer* buffer = gimp_drawable_get_buffer(source->drawable);
    GeglBuffer* smoothed = gegl_buffer_new(&area, format);
    if (smoothBuffer(buffer, smoothed, area, format, radius, nullptr) == BandSmoothingEnd::finished) {
        // the preview draws 8-bit samples of the drawable's type
        const Babl* shown = babl_format(gimp_drawable_has_alpha(source->drawable) ? "R'G'B'A u8" : "R'G'B' u8");
        const int rowBytes = width * babl_format_get_bytes_per_pixel(shown);
        std::vector<guchar> pixels(static_cast<size_t>(rowBytes) * height);
        gegl_buffer_get(smoothed, &area, 1.0, shown, pixels.data(), rowBytes, GEGL_ABYSS_NONE);
        gimp_preview_draw_buffer(preview, pixels.data(), rowBytes);
    }
    g_object_unref(smoothed);
    g_object_unref(buffer);
}

}  // namespace

bool askRadius(GimpProcedure* procedure, GimpProcedureConfig* config, GimpDrawable* drawable) {
    gimp_ui_init("glissade");
    // the dialog's Reset offers the values of the last run and the factory
    // values, the radius of the "Default" preset
    GtkWidget* dialog = gimp_procedure_dialog_new(procedure, config, "Glissade");
    PreviewSource source = {drawable, config};

    GtkWidget* preview = gimp_drawable_preview_new_from_drawable(drawable);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), preview, TRUE, TRUE, 0);
    gtk_widget_show(preview);
    g_signal_connect(preview, "invalidated", G_CALLBACK(drawPreview), &source);
    // the first drawing once the preview has its place: one made before is drawn over
    g_signal_connect_swapped(preview, "map", G_CALLBACK(gimp_preview_invalidate), preview);
    // GimpPreview waits a moment after the last change before it draws
    g_signal_connect_swapped(config, "notify::radius", G_CALLBACK(gimp_preview_invalidate), preview);

    // a scale beside the number
    gimp_procedure_dialog_get_scale_entry(GIMP_PROCEDURE_DIALOG(dialog), "radius", 1.0);
    gimp_procedure_dialog_fill(GIMP_PROCEDURE_DIALOG(dialog), "radius", nullptr);
    const bool confirmed = gimp_procedure_dialog_run(GIMP_PROCEDURE_DIALOG(dialog));
    g_signal_handlers_disconnect_by_data(config, preview);
    gtk_widget_destroy(dialog);
    return confirmed;
}
