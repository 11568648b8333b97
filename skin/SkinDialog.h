// The one skeleton of every skinned dialog: it binds the dialog window to its
// object, owns the frame, offers mouse messages to the controls, paints, and
// hands the controls' commands to the dialog. A dialog derives from it and
// writes only its own reactions, in the virtual handlers.
#pragma once

#include <windows.h>

#include "skin/SkinFrame.h"

class SkinDialog {
public:
    explicit SkinDialog(HINSTANCE instance);
    virtual ~SkinDialog() = default;
    SkinDialog(const SkinDialog&) = delete;
    SkinDialog& operator=(const SkinDialog&) = delete;

    // Runs the dialog of the template modally over owner; returns what
    // DialogBoxParamA returned.
    INT_PTR runModal(const char* templateName, HWND owner);
    // Opens it modeless, for tests that drive it message by message; null
    // when the window could not be made.
    HWND openModeless(const char* templateName, HWND owner);
    // Ends the dialog with result, modal or modeless.
    void close(INT_PTR result);

    // The dialog shown in window, or null before it has initialised.
    static SkinDialog* of(HWND window);

    FrameContext frameContext;
    SkinFrame frame;

protected:
    // WM_INITDIALOG: the window is bound; attach the frame, make the controls.
    virtual void initialise(HWND window) = 0;
    // WM_SKIN_COMMAND: a control's command, or one the dialog sent itself.
    virtual void onSkinCommand(HWND window, WPARAM command) = 0;
    // WM_COMMAND; TRUE when the dialog handled it.
    virtual INT_PTR onCommand(HWND window, WPARAM wParam);
    // Inside WM_PAINT, before the background and the controls are drawn.
    virtual void beforePaint() {}
    // Inside WM_PAINT, after them: what the dialog draws over its controls.
    virtual void paintOver(HDC dc);
    // Every other message; TRUE when the dialog handled it.
    virtual INT_PTR onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    bool modal = false;
};
