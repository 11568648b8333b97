/*
 * Runs a skinned dialog through one static dialog procedure. The object pointer arrives as the
 * creation parameter, is stored in the window's DWLP_USER slot at WM_INITDIALOG and is read back
 * for every later message. Mouse messages go to the frame's controls first. Paint, command and
 * skin-command messages go to fixed steps and virtual handlers, and everything else goes to
 * onMessage.
 */
#include "skin/SkinDialog.h"

#include "skin/Control.h"

SkinDialog::SkinDialog(HINSTANCE instance) : frame(&frameContext, instance) {}

INT_PTR SkinDialog::runModal(const char* templateName, HWND owner) {
    // The mode is recorded before the window exists, so close knows whether to end the dialog or
    // destroy the window.
    modal = true;
    return DialogBoxParamA(frameContext.instance, templateName, owner, dialogProc, reinterpret_cast<LPARAM>(this));
}

HWND SkinDialog::openModeless(const char* templateName, HWND owner) {
    modal = false;
    return CreateDialogParamA(frameContext.instance, templateName, owner, dialogProc, reinterpret_cast<LPARAM>(this));
}

void SkinDialog::close(INT_PTR result) {
    if (modal)
        EndDialog(frameContext.window, result);
    else
        DestroyWindow(frameContext.window);
}

SkinDialog* SkinDialog::of(HWND window) {
    return reinterpret_cast<SkinDialog*>(GetWindowLongPtrA(window, DWLP_USER));
}

INT_PTR CALLBACK SkinDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<SkinDialog*>(lParam);
        // A null creation parameter leaves nothing to bind, so the dialog ends at once with -1.
        if (!dialog) {
            EndDialog(window, -1);
            return FALSE;
        }
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->frameContext.window = window;
        dialog->initialise(window);
        // the dialog manager sets no focus
        return FALSE;
    }
    // messages before WM_INITDIALOG find no dialog yet
    SkinDialog* dialog = of(window);
    return dialog ? dialog->handleMessage(window, message, wParam, lParam) : FALSE;
}

INT_PTR SkinDialog::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // every mouse message goes to the controls first
    if (frame.routeMouse(window, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_PAINT:
        paint();
        return TRUE;
    case WM_COMMAND:
        return onCommand(window, wParam);
    case WM_SKIN_COMMAND:
        onSkinCommand(window, wParam);
        return TRUE;
    default:
        return onMessage(window, message, wParam, lParam);
    }
}

// beforePaint runs before BeginPaint. paintOver draws with the window DC after the controls and
// before endPaint releases that DC.
void SkinDialog::paint() {
    beforePaint();
    HDC dc = frame.beginPaint();
    frame.paintAll();
    paintOver(dc);
    frame.endPaint();
}

INT_PTR SkinDialog::onCommand(HWND, WPARAM) {
    return FALSE;
}

void SkinDialog::paintOver(HDC) {}

INT_PTR SkinDialog::onMessage(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}
