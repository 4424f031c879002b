// The catalogue of parameters and environment inputs: every entry is whole
// (a caption, a range that holds its default, accessors of its own model that
// read back what they store), and the validation of stored sets holds every
// value to exactly its entry's range, naming the entry's caption.
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXvalidate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace cx;

namespace {

// The inputs that the validation leaves to the model (the humidity inputs
// are derived from each other, whichever the user prescribes).
bool Validated(const TCatalogEntry& e)
{
    const std::string id = e.id;
    return e.type != TValueType::Flag && id != "inst.ev_a" && id != "inst.RH" && id != "daily.ev_a"
           && id != "daily.RH_day";
}

template <typename Set>
std::optional<TFieldFault> CheckAt(const TCatalogEntry& e, double shown, bool species4 = false)
{
    Set s{};
    if constexpr (std::is_same_v<Set, TPcDay>) {
        if (species4) {
            TPleaf_Params p = s.PcInst.Pleaf.GetParams();
            p.sp_type = 1;
            s.PcInst.Pleaf.SetParams(p);
        }
    }
    EXPECT_TRUE(e.SetShown(s, shown)) << e.id;
    // The entry reads back the 32-bit value it stored.
    EXPECT_EQ(e.Shown(s), double(float(shown / e.scale)) * e.scale) << e.id;
    return CheckSet(s, TSetCheck::Ranges);
}

} // namespace

TEST(Catalogue, EveryEntryIsWholeAndItsDefaultWithinItsRange)
{
    std::set<std::string> ids;
    for (const TCatalogEntry& e : Catalogue()) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(ids.insert(e.id).second) << "identifier given twice";
        EXPECT_EQ(FindEntry(e.id), &e);
        EXPECT_STRNE(e.caption, "");
        EXPECT_GT(e.scale, 0);
        EXPECT_LT(e.lo, e.hi);
        EXPECT_GT(e.step, 0);
        const bool phys = e.model == TModel::Photosynthesis;
        EXPECT_EQ(bool(e.getPhys) && bool(e.setPhys), phys);
        EXPECT_EQ(bool(e.getEnergy) && bool(e.setEnergy), !phys);
        EXPECT_TRUE(!e.species || (phys && e.kind == TEntryKind::Parameter));
        for (int sp : {0, 1}) {
            const double d = DefaultShown(e, sp);
            EXPECT_TRUE(std::isfinite(d));
            // Stored as 32-bit values: the ends are those a control stores.
            EXPECT_GE(d / e.scale, e.StoredLo()) << "species " << sp;
            EXPECT_LE(d / e.scale, e.StoredHi()) << "species " << sp;
        }
        if (e.type != TValueType::Real) {
            EXPECT_EQ(e.Decimals(), 0);
        }
    }
    EXPECT_EQ(FindEntry("no such parameter"), nullptr);
    EXPECT_EQ(FindEntry("lam_al")->Decimals(), 4);
    EXPECT_EQ(FindEntry("daily.tau")->Decimals(), 3);
    EXPECT_EQ(FindEntry("Pm_ref")->Decimals(), 2);
    EXPECT_EQ(FindEntry("leaf.T")->Decimals(), 0);
}

TEST(Catalogue, SpeciesParametersReadAndWriteTheSetsSpecies)
{
    const TCatalogEntry& e = *FindEntry("Pm_ref");
    TPcDay d;
    TPleaf_Params p = d.PcInst.Pleaf.GetParams();
    p.sp_type = 1;
    d.PcInst.Pleaf.SetParams(p);
    ASSERT_TRUE(e.SetShown(d, 42));
    EXPECT_EQ(d.PcInst.Pleaf.GetParams().Pm_ref[1], 42.0f);
    EXPECT_EQ(d.PcInst.Pleaf.GetParams().Pm_ref[0], p.Pm_ref[0]);
    EXPECT_FALSE(e.SetShown(*std::make_unique<TCX_Energy>(true), 1)) << "a set of the other model";
    EXPECT_TRUE(std::isnan(e.Shown(TCX_Energy(true))));
}

// Each end of each range is accepted, a step beyond it refused with the
// entry's caption; for a leaf parameter for both species.
TEST(Catalogue, ValidationHoldsEveryValueToItsEntrysRange)
{
    for (const TCatalogEntry& e : Catalogue()) {
        if (!Validated(e))
            continue;
        SCOPED_TRACE(e.id);
        for (bool c4 : {false, true}) {
            if (c4 && !e.species)
                continue;
            const auto at = [&](double v) {
                return e.model == TModel::Energy ? CheckAt<TCX_Energy>(e, v) : CheckAt<TPcDay>(e, v, c4);
            };
            for (double v : {e.lo, e.hi}) {
                const auto f = at(v);
                EXPECT_FALSE(f) << "at " << v << ": " << f->Message();
            }
            for (double v : {e.lo - e.step, e.hi + e.step}) {
                const auto f = at(v);
                ASSERT_TRUE(f) << "at " << v;
                // A canopy deeper than the deepest allowed counts more layers,
                // which the layer count's own check may name first.
                if (f->label != "Number of canopy layers") {
                    EXPECT_EQ(f->label, e.caption) << f->Message();
                }
            }
        }
    }
}
