#pragma once
// The two models of a simulation: photosynthesis and the energy balance.
// Files, the options and the window number them 1 and 2; inside the program
// a model is a TModel, and what each model keeps is a TPerModel, so that no
// array carries a slot for a model number that does not exist.

#include <array>
#include <cstddef>

namespace cx {

enum class TModel { Photosynthesis, Energy };

inline constexpr std::array<TModel, 2> kModels{TModel::Photosynthesis, TModel::Energy};

// The model of a number from a file, the options or the window: 2 is the
// energy model, any other number the photosynthesis model (the rule the
// program has always applied to a number it does not know).
constexpr TModel ModelFromNumber(int number)
{
    return number == 2 ? TModel::Energy : TModel::Photosynthesis;
}

// The model's number as files, the options and the window know it (1 or 2).
constexpr int ModelNumber(TModel model)
{
    return model == TModel::Energy ? 2 : 1;
}

constexpr TModel OtherModel(TModel model)
{
    return model == TModel::Energy ? TModel::Photosynthesis : TModel::Energy;
}

// One T for each model.
template <class T>
class TPerModel {
public:
    T& operator[](TModel model) { return m_slots[Slot(model)]; }
    const T& operator[](TModel model) const { return m_slots[Slot(model)]; }
    bool operator==(const TPerModel&) const = default;

private:
    static constexpr std::size_t Slot(TModel model) { return model == TModel::Energy ? 1 : 0; }
    std::array<T, 2> m_slots{};
};

} // namespace cx
