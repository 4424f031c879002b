// Main window: a graph to a file (SVG, PDF or PNG picture, CSV data) or
// to the printer, one graph on a page. A picture is drawn in the figure
// style chosen; "Screen" is the clipboard copy's drawing (the clipboard graph
// options' fonts, line width and size factors). Both go through the same
// functions the command line draws a figure with, so a page saved here and
// the same page plotted from a script are the same bytes. The data carry
// the curves kept for comparison beside the page's own.
#include "shell/UChlorvex.h"

#include "dialogs/UPictureSize.h"
#include "figures/FigureCsv.h"
#include "graph/FigureGraph.h"
#include "graph/FigureOutput.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "energy/EnergyWorkspace.h"
#include "settings/AtomicFile.h"
#include "shell/AnalysisMenu.h"
#include "settings/CXoptions.h"
#include "settings/CXversion.h"
#include "ui/Platform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace cx {

namespace {

const QList<TFileType> kPictureTypes = {
    {QStringLiteral("SVG picture (*.svg)"), QStringLiteral("*.svg")},
    {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("*.pdf")},
    {QStringLiteral("PNG picture (*.png)"), QStringLiteral("*.png")},
};
const QList<TFileType> kDataTypes = {
    {QStringLiteral("CSV data (*.csv)"), QStringLiteral("*.csv")},
};

} // namespace

void TFrmChlorvex::AddGraphFileCommands(QMenu* menu, bool popup)
{
    // The popup menu acts on the graph it was opened on; the File menu on
    // the graph the Edit menu's copies would take.
    auto target = [this, popup]() -> TKVGraph2* {
        if (!popup)
            m_currentActiveGraph = CurrentGraph();
        return m_currentActiveGraph;
    };
    auto add = [&](const QString& text, const char* popupName, const char* fileName, auto command) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(popup ? popupName : fileName));
        connect(a, &QAction::triggered, this, [this, target, command] {
            if (TKVGraph2* g = target())
                (this->*command)(*g);
        });
    };
    add(QStringLiteral("Save graph as..."), "mnu_graph_save", "mnu_file_save_graph", &TFrmChlorvex::SaveGraphAs);
    add(QStringLiteral("Save data as..."), "mnu_graph_save_data", "mnu_file_save_data",
        &TFrmChlorvex::SaveGraphDataAs);
    add(QStringLiteral("Print..."), "mnu_graph_print", "mnu_file_print", &TFrmChlorvex::PrintGraph);
}

const TKVGraph2* TFrmChlorvex::PageGraphOf(const TKVGraph2& g) const
{
    if (m_graphPage.contains(&g))
        return &g;
    // A graph window's copy of a page's graph.
    for (QWidget* p = g.parentWidget(); p; p = p->parentWidget())
        if (const auto* w = qobject_cast<const TGraphWindow*>(p))
            return w->Source();
    return nullptr;
}

TGraphData TFrmChlorvex::GraphForFiles(const TKVGraph2& g) const
{
    TGraphData d = g;
    ApplyFileOptions(d, *CXoptions);
    return d;
}

QSize TFrmChlorvex::GraphFileSize(const TKVGraph2& g) const
{
    return GraphTargetSize(*CXoptions, g.size(), 2);
}

bool TFrmChlorvex::WriteGraphFile(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (WriteFileAtomically(path, bytes, &why))
        return true;
    ShowError(QStringLiteral("Error saving file: ") + path + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
    return false;
}

std::optional<TFigureStyle> TFrmChlorvex::ChooseFigureStyle(const QString& title)
{
    QList<TFigureStyle> styles = FigureStylePresets();
    styles << UserFigureStyles(Options().GetGrFigureStyles());
    QStringList names;
    int current = 0;
    for (const TFigureStyle& s : styles) {
        if (s.name == m_figureStyle)
            current = int(names.size());
        names << s.name;
    }
    const std::optional<int> k = m_platform.ChooseItem(this, title, QStringLiteral("Figure style:"), names, current);
    if (!k || *k < 0 || *k >= styles.size())
        return std::nullopt;
    m_figureStyle = styles[*k].name;
    return styles[*k];
}

void TFrmChlorvex::SaveGraphAs(TKVGraph2& g)
{
    TFileDialogRequest req;
    req.types = kPictureTypes;
    req.typeIndex = 1;
    req.proposedName = g.Title.isEmpty() ? QStringLiteral("graph") : g.Title;
    req.confirmOverwrite = true;
    const TFileDialogResult r = m_platform.SaveFileDialog(this, req);
    if (!r.accepted || r.path.isEmpty())
        return;
    const int typeIndex = std::clamp(r.typeIndex, 1, int(kPictureTypes.size()));
    const QString path = WithDefaultExtension(r.path, kPictureTypes[typeIndex - 1]);
    // A typed ending wins over the filter: "figure.pdf" under SVG is a PDF.
    const TFigureFormat format = FigureFormatOfPath(path).value_or(
        typeIndex == 2 ? TFigureFormat::Pdf : typeIndex == 3 ? TFigureFormat::Png : TFigureFormat::Svg);
    TGraphData d = GraphForFiles(g);
    QSize size = GraphFileSize(g);
    QByteArray bytes;
    switch (format) {
    case TFigureFormat::Svg:
    case TFigureFormat::Pdf: {
        // The style only: a vector picture has no resolution, and its size
        // is the style's (the graph's copy size under "Screen").
        const std::optional<TFigureStyle> style = ChooseFigureStyle(QStringLiteral("Save graph as"));
        if (!style)
            return;
        bytes = StyledGraph(d, *style, format, size);
        break;
    }
    case TFigureFormat::Png: {
        TFrmPictureSize dialog(size, m_pngDpi, this, Options().GetGrFigureStyles());
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_pngDpi = dialog.Dpi();
        bytes = StyledGraph(d, dialog.Style(), TFigureFormat::Png, dialog.PictureSize());
        break;
    }
    }
    WriteGraphFile(path, bytes);
}

void TFrmChlorvex::SaveGraphDataAs(TKVGraph2& g)
{
    if (g.NoCurves <= 0)
        return;
    TFileDialogRequest req;
    req.types = kDataTypes;
    req.proposedName = g.Title.isEmpty() ? QStringLiteral("graph") : g.Title;
    req.confirmOverwrite = true;
    const TFileDialogResult r = m_platform.SaveFileDialog(this, req);
    if (!r.accepted || r.path.isEmpty())
        return;
    const QString path = WithDefaultExtension(r.path, kDataTypes[0]);
    TFigure f = GraphFigure(g, CXoptions->GetPlot(1), CXoptions->GetPlot(2));
    // The uncertainty band's columns named for what they are.
    if (m_analysis)
        if (const TKVGraph2* source = PageGraphOf(g))
            m_analysis->NameBandColumns(*source, f);
    WriteGraphFile(path, FigureCsv(f, GraphKeptCurves(g)));
}

QString TFrmChlorvex::PrintFileName(const TKVGraph2& g) const
{
    // The page the graph shows and the simulation it belongs to name the
    // file: "leaf_trial.pdf" in the documents folder.
    QString page = m_graphPage.value(&g);
    if (page.isEmpty())
        page = g.objectName().isEmpty() ? QStringLiteral("graph") : g.objectName();
    const int model = m_energy && m_energy->Graphs().contains(const_cast<TKVGraph2*>(&g)) ? 2 : 1;
    const QString sim = IsUntitled(model) ? QStringLiteral("Untitled") : QFileInfo(FileName(model)).completeBaseName();
    QString name = page + QLatin1Char('_') + sim;
    // Characters that no file name of the desktops takes.
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    QString folder = GetDocumentsFolder();
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void TFrmChlorvex::PrintGraph(TKVGraph2& g)
{
    QPrinter printer;
    // The drawing's unit is the logical pixel, 1/96 inch, as in a PDF file;
    // the page keeps its vectors at any resolution.
    printer.setResolution(96);
    // A graph is wider than high: landscape unless the user turns the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(g.Title.isEmpty() ? QStringLiteral("Chlorvex graph") : g.Title);
    // Printing to a file writes this one unless the user names another; a
    // printer of the system stays the dialog's first choice (setting a
    // ".pdf" name would make the file the printer).
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(PrintFileName(g));
    printer.setOutputFormat(format);
    if (!m_platform.PrintDialog(this, printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QStringLiteral("Error printing: ") + printer.printerName());
        return;
    }
    TGraphData d = GraphForFiles(g);
    // The painter's origin is the printable area's corner.
    DrawGraphScaled(d, GraphFileSize(g), painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    painter.end();
}

} // namespace cx
