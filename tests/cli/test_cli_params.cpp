// chlorvex-cli params: the catalogue of parameters and environment inputs,
// whole, as JSON and as a table, for both models or one; an unknown model is
// refused.
#include "CliProgram.h"

#include "cli/ParamsCommand.h"
#include "model/CXcatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <sstream>

TEST(CliParams, JsonListsEveryCatalogueEntry)
{
    std::ostringstream out, err;
    // nullopt asks for no model filter, and true asks for JSON.
    ASSERT_EQ(cli::ListParams(std::nullopt, true, out, err), 0) << err.str();
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &pe);
    ASSERT_EQ(pe.error, QJsonParseError::NoError) << pe.errorString().toStdString();
    const QJsonArray list = doc.object().value(QStringLiteral("parameters")).toArray();
    // Entries are compared by index, so the JSON keeps the catalogue's order and neither adds nor
    // drops any.
    const auto& catalogue = cx::Catalogue();
    ASSERT_EQ(std::size_t(list.size()), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const cx::TCatalogEntry& e = catalogue[i];
        const QJsonObject o = list[qsizetype(i)].toObject();
        SCOPED_TRACE(e.id);
        EXPECT_EQ(o.value(QStringLiteral("id")).toString(), QString::fromUtf8(e.id));
        EXPECT_EQ(o.value(QStringLiteral("model")).toString(), QString::fromUtf8(cx::ModelName(e.model)));
        EXPECT_EQ(o.value(QStringLiteral("caption")).toString(), QString::fromUtf8(e.caption));
        EXPECT_EQ(o.value(QStringLiteral("unit")).toString(), QString::fromUtf8(e.unit));
        // Compared as floats, so the round trip through JSON's doubles does not count as a
        // difference.
        EXPECT_FLOAT_EQ(float(o.value(QStringLiteral("min")).toDouble()), float(e.lo));
        EXPECT_FLOAT_EQ(float(o.value(QStringLiteral("max")).toDouble()), float(e.hi));
        EXPECT_FLOAT_EQ(float(o.value(QStringLiteral("step")).toDouble()), float(e.step));
        EXPECT_EQ(o.value(QStringLiteral("decimals")).toInt(), e.Decimals());
        const QJsonValue d = o.value(QStringLiteral("default"));
        // Species-dependent entries give an object with a "C3" default (index 0) and a "C4"
        // default (index 1); the others give one plain number.
        if (e.species) {
            EXPECT_FLOAT_EQ(float(d.toObject().value(QStringLiteral("C3")).toDouble()), float(cx::DefaultShown(e, 0)));
            EXPECT_FLOAT_EQ(float(d.toObject().value(QStringLiteral("C4")).toDouble()), float(cx::DefaultShown(e, 1)));
        } else {
            EXPECT_FLOAT_EQ(float(d.toDouble()), float(cx::DefaultShown(e)));
        }
    }
}

TEST(CliParams, OneModelTableAndRefusals)
{
    const cli_test::CliRun energy = cli_test::RunCli({"params", "--model", "energy"});
    ASSERT_EQ(energy.code, 0) << energy.err.toStdString();
    EXPECT_TRUE(energy.out.contains("energy parameters:"));
    // Each table line is two spaces, the id, two spaces, the caption, a comma and the unit.
    EXPECT_TRUE(energy.out.contains("  glv  Leaf stomatal conductance, mol / m2.s\n"));
    // Pm_ref belongs to the photosynthesis model, so the energy listing must leave it out.
    EXPECT_FALSE(energy.out.contains("Pm_ref"));
    const cli_test::CliRun phys = cli_test::RunCli({"params"});
    ASSERT_EQ(phys.code, 0);
    EXPECT_TRUE(phys.out.contains("  al_amb_15  PE at ambient CO2, 15 \u00b0C, mmol / mol\n"));
    // A species entry shows both defaults and notes how it is stored.
    EXPECT_TRUE(phys.out.contains("default 80 (C3), 80 (C4); stored as the value / 1000")) << phys.out.toStdString();

    const cli_test::CliRun bad = cli_test::RunCli({"params", "--model", "leaf"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("Unknown model 'leaf' (photosynthesis or energy)"));
    // A file name is not an option of params, so it is refused with code 2 rather than ignored.
    const cli_test::CliRun file = cli_test::RunCli({"params", "crop.cxp"});
    EXPECT_EQ(file.code, 2);
    EXPECT_TRUE(file.err.contains("params takes only --model and --json"));
}
