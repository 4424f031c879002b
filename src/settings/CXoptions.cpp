#include "CXoptions.h"

#include "CXversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cx {

namespace {

QString Numbered(const char* stem, int i)
{
    return QString::fromLatin1(stem) + QString::number(i);
}

QString MruName(int i)
{
    return Numbered("F", i);
}

// The default of defPath, and what an unreadable stored defPath becomes.
QString DocumentsChlorvex()
{
    return GetDocumentsFolder() + QStringLiteral("/Chlorvex");
}

} // namespace

TCXoptions::TCXoptions()
{
    for (int i = 1; i <= 2; ++i) {
        Plot[i] = true;
        PlotTday[i] = true;
        PlotTnight[i] = false;
        PlotEday[i] = false;
        PlotEnight[i] = false;
        PlotEtot[i] = true;
    }
    Es_moles = true;
    Es_mass = false;
    Ed_moles = false;
    Ed_mass = false;
    Ed_mm = true;
    gmoles = true;
    Tdiff = true;

    lc[1] = RGBColor(51, 102, 153);
    lc[2] = RGBColor(153, 51, 51);
    lc[3] = RGBColor(102, 153, 51);
    lc[4] = RGBColor(102, 51, 153);
    lc[5] = RGBColor(0, 204, 255);
    lc[6] = RGBColor(204, 102, 51);
    lc[7] = RGBColor(51, 102, 51);
    for (int i = 8; i <= 10; ++i)
        lc[i] = RGBColor(0, 0, 255);

    MainFormWidth = 1000;
    MainFormHeight = 740;
    MainFormLeft = -1;
    MainFormTop = -1;
    DisplaySplashForm = true;
    DisplayInformationForm = true;
    GrFontOffset = 1;
    Model = 1;
    ModelFilter[1] = QStringLiteral("Chlorvex photosynthesis (*.cxp)|*.cxp");
    ModelFilter[2] = QStringLiteral("Chlorvex energy (*.cxe)|*.cxe");
    docPathSet = false;
    defPath = DocumentsChlorvex();
    defPathSet = false;
    for (int i = 1; i <= 2; ++i) {
        GrTitleFontSize[i] = 12;
        GrLegendFontSize[i] = 10;
        GrNumberFontSize[i] = 9;
        GrKeyFontSize[i] = 8;
        GrWidthSf[i] = 1.0f;
        GrHeightSf[i] = 1.0f;
        GrLineWd[i] = 2;
    }
    GrAxesAtEdges = false;
    MaxLAI = 5;
    u_mn = 0.0f;
    u_mx = 5.0f;
}

bool TCXoptions::Copy(const TCXoptions* other)
{
    if (!other)
        return false;
    const TCXoptions& o = *other;
    Plot = o.Plot;
    PlotTday = o.PlotTday;
    PlotTnight = o.PlotTnight;
    PlotEday = o.PlotEday;
    PlotEnight = o.PlotEnight;
    PlotEtot = o.PlotEtot;
    Es_moles = o.Es_moles;
    Es_mass = o.Es_mass;
    Ed_moles = o.Ed_moles;
    Ed_mass = o.Ed_mass;
    Ed_mm = o.Ed_mm;
    gmoles = o.gmoles;
    Tdiff = o.Tdiff;
    MainFormWidth = o.MainFormWidth;
    MainFormHeight = o.MainFormHeight;
    MainFormLeft = o.MainFormLeft;
    MainFormTop = o.MainFormTop;
    DisplaySplashForm = o.DisplaySplashForm;
    DisplayInformationForm = o.DisplayInformationForm;
    MaxLAI = o.MaxLAI;
    u_mn = o.u_mn;
    u_mx = o.u_mx;
    Model = o.Model;
    GrTitleFontSize = o.GrTitleFontSize;
    GrLegendFontSize = o.GrLegendFontSize;
    GrNumberFontSize = o.GrNumberFontSize;
    GrKeyFontSize = o.GrKeyFontSize;
    GrWidthSf = o.GrWidthSf;
    GrHeightSf = o.GrHeightSf;
    GrLineWd = o.GrLineWd;
    GrAxesAtEdges = o.GrAxesAtEdges;
    docPath = o.docPath;
    docPathSet = o.docPathSet;
    defPath = o.defPath;
    defPathSet = o.defPathSet;
    return true;
}

bool TCXoptions::Save(TCXstore& root, const QString& key)
{
    // Start from what the file holds now, so values that this version does not
    // know survive; an unreadable file is simply replaced.
    root.Load();
    root.CreateKey(key);

    const auto boolPair = [&](const char* stem, const TSetBool& a) {
        for (int i = 1; i <= 2; ++i)
            root.WriteBool(key, Numbered(stem, i), a[i]);
    };
    boolPair("Plot", Plot);
    boolPair("PlotTday", PlotTday);
    boolPair("PlotTnight", PlotTnight);
    boolPair("PlotEday", PlotEday);
    boolPair("PlotEnight", PlotEnight);
    boolPair("PlotETot", PlotEtot);
    root.WriteBool(key, QStringLiteral("Es_moles"), Es_moles);
    root.WriteBool(key, QStringLiteral("Es_mass"), Es_mass);
    root.WriteBool(key, QStringLiteral("Ed_moles"), Ed_moles);
    root.WriteBool(key, QStringLiteral("Ed_mass"), Ed_mass);
    root.WriteBool(key, QStringLiteral("Ed_mm"), Ed_mm);
    root.WriteBool(key, QStringLiteral("gmoles"), gmoles);
    root.WriteBool(key, QStringLiteral("Tdiff"), Tdiff);
    root.WriteInt(key, QStringLiteral("MaxLAI"), MaxLAI);
    root.WriteReal(key, QStringLiteral("u_mn"), u_mn);
    root.WriteReal(key, QStringLiteral("u_mx"), u_mx);
    root.WriteInt(key, QStringLiteral("MainFormWidth"), MainFormWidth);
    root.WriteInt(key, QStringLiteral("MainFormHeight"), MainFormHeight);
    root.WriteInt(key, QStringLiteral("MainFormLeft"), MainFormLeft);
    root.WriteInt(key, QStringLiteral("MainFormTop"), MainFormTop);
    root.WriteBool(key, QStringLiteral("DisplaySplashForm"), DisplaySplashForm);
    root.WriteBool(key, QStringLiteral("DisplayInformationForm"), DisplayInformationForm);
    root.WriteInt(key, QStringLiteral("Model"), Model);
    for (int m = 1; m <= 2; ++m) {
        root.WriteText(key, Numbered("CurrentDir", m), CurrentDir[m]);
        root.WriteBool(key, Numbered("UserDefault", m), UserDefault[m]);
    }
    for (int i = 1; i <= 2; ++i) {
        root.WriteInt(key, Numbered("GrTitleFontSize", i), GrTitleFontSize[i]);
        root.WriteInt(key, Numbered("GrLegendFontSize", i), GrLegendFontSize[i]);
        root.WriteInt(key, Numbered("GrNumberFontSize", i), GrNumberFontSize[i]);
        root.WriteInt(key, Numbered("GrKeyFontSize", i), GrKeyFontSize[i]);
        root.WriteReal(key, Numbered("GrWidthSf", i), GrWidthSf[i]);
        root.WriteReal(key, Numbered("GrHeightSf", i), GrHeightSf[i]);
        root.WriteInt(key, Numbered("GrLineWd", i), GrLineWd[i]);
    }
    root.WriteBool(key, QStringLiteral("GrAxesAtEdges"), GrAxesAtEdges);
    root.WriteText(key, QStringLiteral("docPath"), docPath);
    root.WriteBool(key, QStringLiteral("docPathSet"), docPathSet);
    root.WriteText(key, QStringLiteral("defPath"), defPath);
    root.WriteBool(key, QStringLiteral("defPathSet"), defPathSet);

    const QString mruKey = key + u'/' + kMruKey;
    root.CreateKey(mruKey);
    for (int i = 0; i < kMruCount; ++i)
        root.WriteText(mruKey, MruName(i), i < mru_FileList.size() ? mru_FileList.at(i) : QString());

    root.Commit();
    return true;
}

bool TCXoptions::Open(TCXstore& root, const QString& key)
{
    // A file that cannot be parsed, or a folder or special file in its
    // place, loads as an empty store: every read below then finds nothing
    // and the defaults stand.
    root.Load();
    // Said once, at the start: a store that cannot be written keeps none of
    // this session's changes.
    m_storeWarning.clear();
    if (const QString problem = root.WriteProblem(); !problem.isEmpty())
        m_storeWarning = QStringLiteral("Options will not be saved: %1.").arg(problem);

    // Booleans, integers and reals that are missing or of another type keep
    // the field's value.
    const auto readBool = [&](const QString& name, bool& field) { root.ReadBool(key, name, field); };
    const auto readInt = [&](const QString& name, int& field) {
        qint32 v = 0;
        if (root.ReadInt(key, name, v) == TStoreRead::Ok)
            field = v;
    };
    // A real that does not fit a 32-bit float (or is not a number) would
    // reach the graph scaling as an infinity; it counts as unreadable.
    const auto readFloat = [&](const QString& name, float& field) {
        double v = 0.0;
        if (root.ReadReal(key, name, v) == TStoreRead::Ok && std::isfinite(v)
            && std::fabs(v) <= double(std::numeric_limits<float>::max()))
            field = float(v);
    };
    // A text that is missing reads as empty; one of another type leaves the
    // choice to the caller (onWrongType).
    const auto readText = [&](const QString& name, QString& field, const auto& onWrongType) {
        QString v;
        switch (root.ReadText(key, name, v)) {
        case TStoreRead::Ok: field = v; break;
        case TStoreRead::Missing: field.clear(); break;
        case TStoreRead::WrongType: onWrongType(field); break;
        }
    };

    for (int i = 1; i <= 2; ++i) {
        readBool(Numbered("Plot", i), Plot[i]);
        readBool(Numbered("PlotTday", i), PlotTday[i]);
        readBool(Numbered("PlotTnight", i), PlotTnight[i]);
        readBool(Numbered("PlotEday", i), PlotEday[i]);
        readBool(Numbered("PlotEnight", i), PlotEnight[i]);
        readBool(Numbered("PlotEtot", i), PlotEtot[i]); // written as "PlotETot"; names match in any case
    }
    readBool(QStringLiteral("Es_moles"), Es_moles);
    readBool(QStringLiteral("Es_mass"), Es_mass);
    readBool(QStringLiteral("Ed_moles"), Ed_moles);
    readBool(QStringLiteral("Ed_mass"), Ed_mass);
    readBool(QStringLiteral("Ed_mm"), Ed_mm);
    readBool(QStringLiteral("gmoles"), gmoles);
    readBool(QStringLiteral("Tdiff"), Tdiff);
    readInt(QStringLiteral("MaxLAI"), MaxLAI);
    readFloat(QStringLiteral("u_mx"), u_mx);
    readInt(QStringLiteral("MainFormWidth"), MainFormWidth);
    readInt(QStringLiteral("MainFormHeight"), MainFormHeight);
    readInt(QStringLiteral("MainFormLeft"), MainFormLeft);
    readInt(QStringLiteral("MainFormTop"), MainFormTop);
    readBool(QStringLiteral("DisplaySplashForm"), DisplaySplashForm);
    readBool(QStringLiteral("DisplayInformationForm"), DisplayInformationForm);

    // The window shows one of the two models; anything else, or nothing
    // readable, starts with photosynthesis.
    qint32 model = 0;
    Model = (root.ReadInt(key, QStringLiteral("Model"), model) == TStoreRead::Ok && (model == 1 || model == 2))
                ? model
                : 1;

    for (int m = 1; m <= 2; ++m) {
        readText(Numbered("CurrentDir", m), CurrentDir[m], [](QString&) {});
        readBool(Numbered("UserDefault", m), UserDefault[m]);
    }
    for (int i = 1; i <= 2; ++i) {
        readInt(Numbered("GrTitleFontSize", i), GrTitleFontSize[i]);
        readInt(Numbered("GrLegendFontSize", i), GrLegendFontSize[i]);
        readInt(Numbered("GrNumberFontSize", i), GrNumberFontSize[i]);
        readInt(Numbered("GrKeyFontSize", i), GrKeyFontSize[i]);
        readFloat(Numbered("GrWidthSf", i), GrWidthSf[i]);
        readFloat(Numbered("GrHeightSf", i), GrHeightSf[i]);
        readInt(Numbered("GrLineWd", i), GrLineWd[i]);
        // Into the ranges of the graph options dialog's controls: a font or
        // line far outside them makes graphs unreadable, a huge scale factor
        // a copy too large to make.
        GrTitleFontSize[i] = std::clamp(GrTitleFontSize[i], kGrFontMin, kGrFontMax);
        GrLegendFontSize[i] = std::clamp(GrLegendFontSize[i], kGrFontMin, kGrFontMax);
        GrNumberFontSize[i] = std::clamp(GrNumberFontSize[i], kGrFontMin, kGrFontMax);
        GrKeyFontSize[i] = std::clamp(GrKeyFontSize[i], kGrFontMin, kGrFontMax);
        GrLineWd[i] = std::clamp(GrLineWd[i], kGrLineMin, kGrLineMax);
        GrWidthSf[i] = std::clamp(GrWidthSf[i], kGrScaleMin, kGrScaleMax);
        GrHeightSf[i] = std::clamp(GrHeightSf[i], kGrScaleMin, kGrScaleMax);
    }
    readBool(QStringLiteral("GrAxesAtEdges"), GrAxesAtEdges);

    readText(QStringLiteral("docPath"), docPath, [](QString& f) { f.clear(); });
    if (root.ReadBool(key, QStringLiteral("docPathSet"), docPathSet) != TStoreRead::Ok)
        docPathSet = false;
    readText(QStringLiteral("defPath"), defPath, [](QString& f) { f = DocumentsChlorvex(); });
    if (root.ReadBool(key, QStringLiteral("defPathSet"), defPathSet) != TStoreRead::Ok)
        defPathSet = false;

    // The lower end of the wind-speed axis always starts at zero.
    u_mn = 0.0f;

    // Exactly ten lines, whatever the list held before.
    mru_FileList.clear();
    const QString mruKey = key + u'/' + kMruKey;
    const bool haveMru = root.KeyExists(mruKey);
    for (int i = 0; i < kMruCount; ++i) {
        QString f;
        if (haveMru && root.ReadText(mruKey, MruName(i), f) != TStoreRead::Ok)
            f.clear();
        mru_FileList.append(f);
    }
    Set_mru_FileNameList();
    return true;
}

bool TCXoptions::UpdateMRU(const QString& fn)
{
    // The list always has ten lines (a list never read from the store is
    // padded first).
    while (mru_FileList.size() < kMruCount)
        mru_FileList.append(QString());
    while (mru_FileList.size() > kMruCount)
        mru_FileList.removeLast();

    qsizetype k = mru_FileList.indexOf(fn); // exact, case-sensitive
    if (k < 0)
        k = kMruCount - 1;
    for (qsizetype j = k; j >= 1; --j)
        mru_FileList[j] = mru_FileList[j - 1];
    mru_FileList[0] = fn;
    return Set_mru_FileNameList();
}

bool TCXoptions::Set_mru_FileNameList()
{
    mru_FileNameList.clear();
    QString docs = GetDocumentsFolder();
    while (docs.endsWith(u'/'))
        docs.chop(1);
    // Only a folder that is the documents folder or lies below it counts: a
    // sibling such as ".../Documents2/" shares the first characters but is
    // not in it. Without a documents folder nothing is shortened.
    const QString docsFolder = docs + u'/';
    for (const QString& f : mru_FileList) {
        const QString folder = f.left(f.lastIndexOf(u'/') + 1);
        if (!docs.isEmpty() && folder.startsWith(docsFolder))
            mru_FileNameList.append(QStringLiteral("My Documents") + f.mid(docs.size()));
        else
            mru_FileNameList.append(f);
    }
    return true;
}

} // namespace cx
