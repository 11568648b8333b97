/*
 * Shows the GIMP 2.10 radius dialog with a live preview. askRadius keeps the drawable and the
 * radius being edited in a DialogState on its stack and hands its address to the signals: the
 * slider writes the radius into it and invalidates the preview, and the preview's "invalidated"
 * signal runs drawPreview. The state must outlive every signal, which holds because the dialog is
 * destroyed before askRadius returns.
 */
#include "gimp/gimp2/DialogGimp2.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <vector>

#include "gimp/BandSmoothing.h"
#include "gimp/ProcedureText.h"

namespace {

constexpr int responseReset = 1;

struct DialogState {
    gint32 drawable;
    int radius;
};

// Smooths what the preview shows (reading around it as far as the radius
// reaches) and draws it; GimpPreview calls this a moment after the last change.
void drawPreview(GimpPreview* preview, DialogState* state) {
    gint x = 0, y = 0, width = 0, height = 0;
    gimp_preview_get_position(preview, &x, &y);
    gimp_preview_get_size(preview, &width, &height);
    const GeglRectangle area = {x, y, width, height};
    const Babl* format = gimp_drawable_get_format(state->drawable);
    GeglBuffer* source = gimp_drawable_get_buffer(state->drawable);
    // A buffer just the size of the preview area; smoothBuffer reads around it from the drawable
    // itself.
    GeglBuffer* smoothed = gegl_buffer_new(&area, format);
    // Without a progress callback the preview cannot be cancelled; any end other than finished
    // leaves the preview as it was.
    if (smoothBuffer(source, smoothed, area, format, state->radius, nullptr) == BandSmoothingEnd::finished) {
        // the preview draws 8-bit samples of the drawable's type
        const Babl* shown = babl_format(gimp_drawable_has_alpha(state->drawable) ? "R'G'B'A u8" : "R'G'B' u8");
        const int rowBytes = width * babl_format_get_bytes_per_pixel(shown);
        std::vector<guchar> pixels(static_cast<size_t>(rowBytes) * height);
        gegl_buffer_get(smoothed, &area, 1.0, shown, pixels.data(), rowBytes, GEGL_ABYSS_NONE);
        gimp_preview_draw_buffer(preview, pixels.data(), rowBytes);
    }
    // Both buffers are released whether or not the smoothing finished.
    g_object_unref(smoothed);
    g_object_unref(source);
}

}  // namespace

bool askRadius(gint32 drawable, int& radius) {
    gimp_ui_init("glissade", FALSE);
    DialogState state = {drawable, radius};
    GtkWidget* dialog =
        gimp_dialog_new("Glissade", "glissade", nullptr, GtkDialogFlags(0), gimp_standard_help_func, GLISSADE_PROCEDURE,
                        "_Reset", responseReset, "_Cancel", GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_alternative_button_order(GTK_DIALOG(dialog), GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL, -1);
    gimp_window_set_transient(GTK_WINDOW(dialog));

    GtkWidget* box = gtk_vbox_new(FALSE, 12);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), box, TRUE, TRUE, 0);

    GtkWidget* preview = gimp_drawable_preview_new_from_drawable_id(drawable);
    gtk_box_pack_start(GTK_BOX(box), preview, TRUE, TRUE, 0);
    // The address of `state` stays valid for as long as the dialog can emit signals, since the
    // dialog is destroyed before askRadius returns.
    g_signal_connect(preview, "invalidated", G_CALLBACK(drawPreview), &state);
    // the first drawing once the preview has its place: one made before is drawn over
    g_signal_connect_swapped(preview, "map", G_CALLBACK(gimp_preview_invalidate), preview);

    GtkWidget* table = gtk_table_new(1, 3, FALSE);
    gtk_table_set_col_spacings(GTK_TABLE(table), 6);
    gtk_box_pack_start(GTK_BOX(box), table, FALSE, FALSE, 0);
    GtkObject* scale = gimp_scale_entry_new(GTK_TABLE(table), 0, 0, "_Radius:", 200, 4, radius, minimumRadius,
                                            maximumRadius, 1, 10, 0, TRUE, 0, 0, GLISSADE_RADIUS_BLURB, nullptr);
    // The slider's value is written into state.radius as an int before the preview, connected
    // next, is invalidated.
    g_signal_connect(scale, "value-changed", G_CALLBACK(gimp_int_adjustment_update), &state.radius);
    g_signal_connect_swapped(scale, "value-changed", G_CALLBACK(gimp_preview_invalidate), preview);

    gtk_widget_show_all(dialog);
    int response = 0;
    // Reset puts the factory values back and leaves the dialog open
    while ((response = gimp_dialog_run(GIMP_DIALOG(dialog))) == responseReset)
        gtk_adjustment_set_value(GTK_ADJUSTMENT(scale), defaultRadius);
    gtk_widget_destroy(dialog);
    // Cancel, closing the window or any other response leaves `radius` as it came in.
    if (response != GTK_RESPONSE_OK)
        return false;
    radius = state.radius;
    return true;
}
