#pragma once
// What a workspace needs from the main window: the live model objects (the
// simulation document's), the options, the event guard and the changed flag.
// The workspaces never keep a model object: a new simulation or a read
// replaces them, so they always ask here.

class QWidget;

namespace cx {

class TPcDay;
class TCX_Energy;
class TSimulationDocument;
class TCXoptions;
class IPlatform;
class TKVGraph2;
struct TFigure;

class TWorkspaceHost {
public:
    virtual ~TWorkspaceHost() = default;

    // The simulation: every change of a set's values goes through it.
    virtual TSimulationDocument& Document() = 0;
    // Set 1 or 2.
    virtual TPcDay& PcDay(int set) = 0;
    virtual TCX_Energy& CX_Energy(int set) = 0;
    virtual TCXoptions& Options() = 0;
    virtual IPlatform& Platform() = 0;

    // The event guard: handlers return at once while it is false. Change it
    // through TFormSetGuard on FormSetFlag().
    virtual bool FormSet() const = 0;
    virtual bool& FormSetFlag() = 0;

    // Marks the current model's simulation changed (or not) and refreshes the caption.
    virtual void SetChanged(bool value) = 0;

    // A page's figure is about to be shown on graph g: the window may add
    // what it draws over the curves (measured points) and to the headline.
    virtual void FigureShowing(TKVGraph2& g, TFigure& f)
    {
        (void)g;
        (void)f;
    }
    // The figure f is on graph g and about to be drawn: the window may add
    // curves of its own to the graph's data (the curves kept for comparison).
    virtual void FigureApplied(TKVGraph2& g, const TFigure& f)
    {
        (void)g;
        (void)f;
    }
    // Plots set 1 or 2 on every graph (or not), as ticking the window's set
    // box does.
    virtual void SetPlotted(int set, bool on) = 0;
    // The name the user gave a set of a model (1 photosynthesis, 2 energy),
    // empty when it has none (it is "Set 1" / "Set 2" then).
    virtual QString SetName(int model, int set) const
    {
        (void)model;
        (void)set;
        return {};
    }
};

} // namespace cx
