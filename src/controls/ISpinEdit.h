#pragma once
// Integer spin edit: the text is a plain decimal integer and is the only
// store of the value.

#include "controls/SpinEditBase.h"

namespace cx {

class TISpinEdit : public TSpinEditBase {
    Q_OBJECT
public:
    explicit TISpinEdit(QWidget* parent = nullptr);

    // Limits; both 0 (the default) means no limits.
    int MinValue() const { return m_minValue; }
    void SetMinValue(int v)
    {
        m_minValue = v;
        RangeChanged();
    }
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int v)
    {
        m_maxValue = v;
        RangeChanged();
    }
    // Step of the button and the arrow keys (default 1).
    int Increment() const { return m_increment; }
    void SetIncrement(int v) { m_increment = v; }

    // The text read as a decimal integer with optional sign; a number too
    // large for an int reads as the largest int of its sign (and is then
    // clamped like any other), a text that is no number (empty, a letter)
    // reads as MinValue.
    int Value() const;
    // Writes the text of CheckValue(v).
    void SetValue(int v);
    // v itself when both limits are 0, else v clamped to the limits.
    int CheckValue(int v) const;

    // How text reads as an integer; value is set unless it is Invalid.
    static TNumberRead ParseInt(const QString& text, int& value);

    QString RangeText() const override;
    QString ValueText(double v) const override;

protected:
    void Step(int n) override;
    TExitChange CheckOnExit() override;
    QStringList WidestTexts() const override;

private:
    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
};

} // namespace cx
