// How the toolkit reaches the filter plug-in without knowing it.
//
// The installer builds the same toolkit and has no plug-in, so nothing here
// includes a file of the plug-in. A frame made for the plug-in's main dialog
// receives the plug-in's context as an opaque PlugInContext pointer (the type
// is only declared) and keeps it in FrameContext::plugIn. The two things the
// frame must do to that context go through plugInHooks, which the plug-in
// fills in once, before it creates its first frame:
//
//   frameChanged(plugIn, frame)  store frame in the context's skinFrame field;
//                                called with this frame by the constructor and
//                                with nullptr by the destructor.
//   paintStarting(plugIn)        at the start of every WM_PAINT: clear the
//                                preview area's start tick (when there is a
//                                preview area), so the performance meter of a
//                                paint reports only a run made during it.
//
// A hook left null is skipped. The preset list needs no hook: the dialog sets
// FrameContext::presetListId itself after constructing the frame.
#pragma once

struct PlugInContext;
class SkinFrame;

struct PlugInHooks {
    void (*frameChanged)(PlugInContext* plugIn, SkinFrame* frame) = nullptr;
    void (*paintStarting)(PlugInContext* plugIn) = nullptr;
};

extern PlugInHooks plugInHooks;
