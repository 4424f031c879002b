#pragma once
// Real spin edit for a 32-bit float. The text is the only store of the value;
// it is read and written with "." as the decimal point whatever the locale,
// in fixed-point notation with as many decimals as the increment needs.

#include "controls/SpinEditBase.h"

namespace cx {

class TSSpinEdit : public TSpinEditBase {
    Q_OBJECT
public:
    explicit TSSpinEdit(QWidget* parent = nullptr);

    // Limits (default 0 and 100); both 0 means no limits.
    float MinValue() const { return m_minValue; }
    void SetMinValue(float v)
    {
        m_minValue = v;
        RangeChanged();
    }
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float v)
    {
        m_maxValue = v;
        RangeChanged();
    }
    // Step of the button and the arrow keys (default 1); it also sets the
    // decimals written.
    float Increment() const { return m_increment; }
    void SetIncrement(float v)
    {
        m_increment = v;
        RangeChanged();
    }

    // The text read as a decimal number ("." as the point, optional sign and
    // exponent); a number beyond the float range reads as the largest float
    // of its sign (and is then clamped like any other), one too close to
    // zero as 0, a text that is no number as MinValue.
    float Value() const;
    // Writes the text of CheckValue(v) with Decimals() decimals.
    void SetValue(float v);
    // v itself when both limits are 0, else v clamped to the limits.
    float CheckValue(float v) const;

    // round(1 - log10(Increment)), at least 2: an increment of 1 or 0.1
    // gives 2, 0.01 gives 3, 0.001 gives 4.
    int Decimals() const;
    // v in fixed-point notation with Decimals() decimals.
    QString FormatValue(float v) const;

    // v with Decimals() decimals, or with the fewest more (up to nine) that
    // read back as v; empty when no such text reads back as v.
    QString TextKeepingValue(float v) const;

    // How text reads as a float; value is set unless it is Invalid.
    static TNumberRead ParseFloat(const QString& text, float& value);

    QString RangeText() const override;
    QString ValueText(double v) const override;

protected:
    void Step(int n) override;
    TExitChange CheckOnExit() override;
    QStringList WidestTexts() const override;
    bool IsValidChar(QChar c) const override;
    QChar TypedChar(QChar c) const override;

private:
    bool IsDecimalSeparator(QChar c) const;

    float m_minValue = 0.0f;
    float m_maxValue = 100.0f;
    float m_increment = 1.0f;
};

} // namespace cx
