#pragma once
// chlorvex-cli's figure commands: the list of graph pages with their
// options, a page's figure for a simulation file drawn to SVG, PDF or PNG,
// and the figure's data as CSV or as the graph's tab-separated copy. The
// figure is the one the window's page computes for the same sets and option
// state, drawn as the window's clipboard copy (the system's default graph
// options).

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Each returns the process exit code: 0; 2 after writing why to err for a
// page, option, set, size or file that cannot be used (an unknown page or
// option lists the valid ones); 1 when the model fails on the file's values.
int ListPages(bool json, std::ostream& out);

struct FigureRequest {
    std::string file;
    // More simulations drawn on the same figure: every set of every file,
    // each file's curves in a colour of the palette (the second set dashed),
    // named by the file or its label.
    std::vector<std::string> moreFiles;
    // "FILE=Label" each: FILE is a file as given, its name or its name
    // without the ending.
    std::vector<std::string> labels;
    // plot: every page of the file's model into the folder output, one
    // picture and one CSV a page, named by the page's identifier; the
    // pictures' format in pictureFormat ("svg", "pdf" or "png").
    bool all = false;
    std::string pictureFormat = "png";
    std::string page;
    // "name=value" each, applied in order over the page's defaults.
    std::vector<std::string> options;
    // "1", "2" or "1,2"; both sets when not given.
    std::optional<std::string> sets;
    // plot with all: the "name=value" pairs of each page by its identifier
    // ("sets=1,2" among them), applied over that page's defaults in place of
    // options and sets (the option state a window shows for each page).
    std::map<std::string, std::vector<std::string>> pageOptions;
    // The output path; "-" (data only) writes to out.
    std::string output;
    // plot: PNG resolution (96 to 600) and the size in logical pixels (the
    // clipboard copy's size of a page's graph when not given).
    std::optional<int> dpi, width, height;
    // plot: a figure style by name (graph/FigureStyle.h; the graph's copy
    // when not given) and a size in millimetres, which replace the style's.
    std::optional<std::string> style;
    // The user's own styles (the options store's text, UTF-8) the name may
    // also be found among; none from the command line.
    std::string userStyles;
    std::optional<double> widthMm, heightMm;
    // plot: logarithmic axes.
    bool logX = false, logY = false;
    // data: "csv" (the default) or "tsv".
    std::string format = "csv";
};

int PlotFigure(const FigureRequest& r, std::ostream& out, std::ostream& err);
int FigureData(const FigureRequest& r, std::ostream& out, std::ostream& err);

} // namespace cli
