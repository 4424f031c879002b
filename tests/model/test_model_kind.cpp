// The model as a type: the numbers files and the window use map to it and
// back, and each model keeps its own slot.
#include "model/CXmodelKind.h"

#include <gtest/gtest.h>

using namespace cx;

namespace {

TEST(ModelKind, NumbersMapToTheModelsAndBack)
{
    struct Case {
        int number;
        TModel model;
    };
    // 2 is the energy model; every other number, as always, photosynthesis.
    for (const Case c : {Case{1, TModel::Photosynthesis}, Case{2, TModel::Energy}, Case{0, TModel::Photosynthesis},
                         Case{-2, TModel::Photosynthesis}, Case{3, TModel::Photosynthesis}}) {
        EXPECT_EQ(ModelFromNumber(c.number), c.model) << c.number;
    }
    for (TModel m : kModels) {
        EXPECT_EQ(ModelFromNumber(ModelNumber(m)), m);
        EXPECT_NE(OtherModel(m), m);
        EXPECT_EQ(OtherModel(OtherModel(m)), m);
    }
    EXPECT_EQ(ModelNumber(TModel::Photosynthesis), 1);
    EXPECT_EQ(ModelNumber(TModel::Energy), 2);
}

TEST(ModelKind, EachModelKeepsItsOwnValue)
{
    TPerModel<int> n;
    EXPECT_EQ(n[TModel::Photosynthesis], 0);
    EXPECT_EQ(n[TModel::Energy], 0);
    n[TModel::Energy] = 7;
    EXPECT_EQ(n[TModel::Photosynthesis], 0);
    EXPECT_EQ(n[TModel::Energy], 7);
    const TPerModel<int> copy = n;
    EXPECT_EQ(copy, n);
    n[TModel::Photosynthesis] = 1;
    EXPECT_NE(copy, n);
}

} // namespace
