// The declared options against the store: every option declared is written
// and read back, and the options' defaults are stored as they always were.
#include "settings/CXoptions.h"
#include "settings/CXversion.h"

#include <gtest/gtest.h>

using namespace cx;

namespace {

// The store of the default options, as written before the options were
// declared in one table; "@DOCS@" stands for the documents folder.
const char* const kDefaultsText = R"(# Chlorvex options: [key] sections, one name=type:value a line
[Software/Orsek/Chlorvex]
Plot1=int:1
Plot2=int:1
PlotTday1=int:1
PlotTday2=int:1
PlotTnight1=int:0
PlotTnight2=int:0
PlotEday1=int:0
PlotEday2=int:0
PlotEnight1=int:0
PlotEnight2=int:0
PlotETot1=int:1
PlotETot2=int:1
Es_moles=int:1
Es_mass=int:0
Ed_moles=int:0
Ed_mass=int:0
Ed_mm=int:1
gmoles=int:1
Tdiff=int:1
MaxLAI=int:5
u_mn=real:0
u_mx=real:5
MainFormWidth=int:1000
MainFormHeight=int:740
MainFormLeft=int:-1
MainFormTop=int:-1
DisplaySplashForm=int:1
DisplayInformationForm=int:1
Model=int:1
CurrentDir1=text:
UserDefault1=int:0
CurrentDir2=text:
UserDefault2=int:0
GrTitleFontSize1=int:12
GrLegendFontSize1=int:10
GrNumberFontSize1=int:9
GrKeyFontSize1=int:8
GrWidthSf1=real:1
GrHeightSf1=real:1
GrLineWd1=int:2
GrTitleFontSize2=int:12
GrLegendFontSize2=int:10
GrNumberFontSize2=int:9
GrKeyFontSize2=int:8
GrWidthSf2=real:1
GrHeightSf2=real:1
GrLineWd2=int:2
GrAxesAtEdges=int:0
GrSetLegend=int:1
GrFigureStyles=text:
docPath=text:
docPathSet=int:0
defPath=text:@DOCS@/Chlorvex
defPathSet=int:0
[Software/Orsek/Chlorvex/MRU Items]
F0=text:
F1=text:
F2=text:
F3=text:
F4=text:
F5=text:
F6=text:
F7=text:
F8=text:
F9=text:
)";

TEST(OptionTable, DefaultsAreStoredAsBefore)
{
    TCXoptions o;
    TCXstore root; // held in memory
    ASSERT_TRUE(o.Save(root, kOptionsKey));
    const QByteArray expected = QByteArray(kDefaultsText).replace("@DOCS@", GetDocumentsFolder().toUtf8());
    EXPECT_EQ(root.ToText().toStdString(), expected.toStdString());
}

// A value of the option's type away from its default, within its limits;
// a different one for each index.
template <typename T>
T Changed(const TOptionSpec<T>& o, int i)
{
    if constexpr (std::is_same_v<T, bool>) {
        return !o.def;
    } else if constexpr (std::is_same_v<T, QString>) {
        return QStringLiteral("/changed/%1 %2").arg(QString::fromLatin1(o.name)).arg(i);
    } else {
        const T step = T(std::max(i, 1) - 1);
        if (o.limits == TOptionLimits::None)
            return o.def + T(3) + step;
        return o.def == o.hi - step ? o.lo : o.hi - step;
    }
}

template <typename T>
bool HasType(const std::optional<TStoreValue>& v)
{
    if (!v)
        return false;
    if constexpr (std::is_same_v<T, QString>)
        return std::holds_alternative<QString>(*v);
    else if constexpr (std::is_same_v<T, float>)
        return std::holds_alternative<double>(*v);
    else
        return std::holds_alternative<qint32>(*v);
}

TEST(OptionTable, EveryDeclaredOptionIsWrittenAndReadBack)
{
    const std::vector<TStoredOption> options = StoredOptions();
    TCXoptions saved;
    for (const TStoredOption& option : options)
        std::visit(
            [&](const auto& o) {
                for (int i = std::min(1, o.count); i <= o.count; ++i)
                    o.field(saved, i) = Changed(o, i);
            },
            option);
    TCXstore root;
    ASSERT_TRUE(saved.Save(root, kOptionsKey));

    TCXoptions back;
    ASSERT_TRUE(back.Open(root, kOptionsKey));
    QStringList declared;
    for (const TStoredOption& option : options) {
        const QStringList names = StoredNames(option);
        declared << names;
        std::visit(
            [&](const auto& o) {
                using T = std::remove_cvref_t<decltype(o.def)>;
                for (int i = std::min(1, o.count); i <= o.count; ++i) {
                    const QString name = names.at(std::max(0, i - 1));
                    SCOPED_TRACE(name.toStdString());
                    EXPECT_TRUE(HasType<T>(root.Value(kOptionsKey, name)));
                    // An option that is never read back takes its default.
                    EXPECT_EQ(o.field(back, i), o.read ? Changed(o, i) : o.def);
                    EXPECT_NE(Changed(o, i), o.def);
                }
            },
            option);
    }
    // Nothing is stored that is not declared.
    QStringList stored = root.ValueNames(kOptionsKey);
    stored.sort();
    declared.sort();
    EXPECT_EQ(stored, declared);
}

} // namespace
