// Builds the printed manual, Chlorvex.pdf, from the help topics that the
// program itself shows: the contents page first, then every topic in the
// order of the help's resource list, each from a new page, on A4 with the
// help's own style sheet and numbered pages.
//
//   chlorvex-manual HELP_QRC OUT.pdf VERSION
//
// HELP_QRC is the resource list of the dialogs (its help/*.html entries give
// the topics and their order). The PDF is written beside OUT.pdf and renamed
// over it only when complete. Runs on any Qt platform, offscreen included.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The topics' files in the order of the resource list.
QStringList TopicFiles(const QString& qrc)
{
    QStringList files;
    static const QRegularExpression entry(QStringLiteral("<file>(help/[^<]+\\.html)</file>"));
    auto it = entry.globalMatch(ReadText(qrc));
    while (it.hasNext())
        files << it.next().captured(1);
    return files;
}

// The body of a help page without its navigation line, which means nothing on paper.
QString Body(const QString& html)
{
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nav(QStringLiteral("<p class=\"nav\">.*?</p>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = body.match(html);
    QString s = m.hasMatch() ? m.captured(1) : html;
    s.remove(nav);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: chlorvex-manual HELP_QRC OUT.pdf VERSION\n");
        return 2;
    }
    const QString qrc = args.at(1), out = args.at(2), version = args.at(3);
    const QString base = QFileInfo(qrc).absolutePath() + QLatin1Char('/');

    const QStringList topics = TopicFiles(qrc);
    if (topics.isEmpty()) {
        std::fprintf(stderr, "chlorvex-manual: no help topics listed in %s\n", qPrintable(qrc));
        return 1;
    }

    QString html = QStringLiteral("<html><body>"
                                  "<h1 style=\"font-size: 28pt; margin-top: 120px\">Chlorvex</h1>"
                                  "<p style=\"font-size: 14pt\">Canopy photosynthesis and energy balance</p>"
                                  "<p>Manual for version %1. The same text is in the program: "
                                  "Help &gt; Chlorvex help, or F1 on any page.</p>")
                       .arg(version.toHtmlEscaped());
    for (const QString& t : topics) {
        const QString page = ReadText(base + t);
        if (page.isEmpty()) {
            std::fprintf(stderr, "chlorvex-manual: cannot read %s\n", qPrintable(base + t));
            return 1;
        }
        html += QStringLiteral("<div style=\"page-break-before: always\">") + Body(page) + QStringLiteral("</div>");
    }
    html += QStringLiteral("</body></html>");

    QTextDocument doc;
    doc.setDefaultStyleSheet(ReadText(base + QStringLiteral("help/help.css")));
    doc.setHtml(html);

    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "chlorvex-manual: cannot write %s: %s\n", qPrintable(out), qPrintable(file.errorString()));
        return 1;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Chlorvex manual"));
        pdf.setCreator(QStringLiteral("Chlorvex %1").arg(version));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    if (!file.commit()) {
        std::fprintf(stderr, "chlorvex-manual: cannot write %s: %s\n", qPrintable(out), qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
