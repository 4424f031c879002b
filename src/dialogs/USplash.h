#pragma once
// The splash window of start-up: borderless, 510 x 328, one decorated panel
// with a picture, the program's name and a line on what it does. The main
// window shows it, keeps it up for at least three seconds and destroys it.

#include <QWidget>

class QLabel;

namespace cx {

class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 510;
    static constexpr int ClientHeight = 328;

    explicit TFrmSplash(QWidget* owner = nullptr);

    // Centres the window on the owner's frame (on the screen without one).
    void CentreOn(QWidget* owner);

    QLabel* NameLabel() const { return m_name; }
    QLabel* DescriptionLabel() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    QLabel* m_description;
};

} // namespace cx
