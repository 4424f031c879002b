// Pictures of the controls for a person to look at. Runs only when
// CHLORVEX_SHOTS names a folder; run once more with QT_SCALE_FACTOR=2 for
// the double-scale picture (the file name carries the scale).

#include "controls/KVTranVal.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace cx;

// Builds one window with a tree beside a form of boxes in several states, saves it as one picture,
// then saves the first box alone at four times its size.
TEST(ControlShots, SpinEditsAndTreeToPng)
{
    const QString dir = qEnvironmentVariable("CHLORVEX_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set CHLORVEX_SHOTS to a folder to write the pictures";
    // mkpath also succeeds when the folder already exists, so a second run at another scale writes
    // into the same folder.
    ASSERT_TRUE(QDir().mkpath(dir));

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    auto* leaf = new QTreeWidgetItem(tree, {QStringLiteral("Leaf phys")});
    new QTreeWidgetItem(leaf, {QStringLiteral("CO2 response")});
    auto* light = new QTreeWidgetItem(leaf, {QStringLiteral("Light saturated phys")});
    new QTreeWidgetItem(tree, {QStringLiteral("Daily canopy phys")});
    tree->expandAll();
    tree->setCurrentItem(light);
    BoldSelectedNode(*tree);
    // The fixed width leaves the rest of the row to the form.
    tree->setFixedWidth(170);
    row->addWidget(tree);

    auto* form = new QFormLayout;
    auto* k = new TSSpinEdit(&window);
    k->SetMinValue(0.1f);
    k->SetMaxValue(1);
    k->SetIncrement(0.1f);
    k->SetValue(0.5f);
    form->addRow(QStringLiteral("k"), k);
    // No minimum is set, so this real box keeps its default minimum of 0; the 0.001 increment
    // gives four decimals, so 0.0125 shows as "0.0125".
    auto* lam = new TSSpinEdit(&window);
    lam->SetMaxValue(0.03f);
    lam->SetIncrement(0.001f);
    lam->SetValue(0.0125f);
    form->addRow(QStringLiteral("lam_al"), lam);
    auto* ppf = new TISpinEdit(&window);
    ppf->SetMaxValue(10000);
    ppf->SetValue(1500);
    form->addRow(QStringLiteral("PPF"), ppf);
    auto* lng = new TISpinEdit(&window);
    // setText puts the digits in as they are, with no limits applied; moving the cursor to the end
    // scrolls the text so its last digits are the ones that show.
    lng->setText(QStringLiteral("123456789"));   // longer than the box
    lng->setCursorPosition(lng->text().size());
    form->addRow(QStringLiteral("long"), lng);
    // The box is made read-only before SetValue, which still writes its text: with the default
    // increment of 1 it shows "42.50".
    auto* ro = new TSSpinEdit(&window);
    ro->setReadOnly(true);
    ro->SetValue(42.5f);
    form->addRow(QStringLiteral("read-only"), ro);
    auto* label = new QLabel(FormatByMagnitude(0.0314159f, 100), &window);
    form->addRow(QStringLiteral("label"), label);
    row->addLayout(form);

    window.show();
    QPixmap shot = window.grab();
    // The scale goes into the name, so a normal run writes controls_x1.png and a run with
    // QT_SCALE_FACTOR=2 writes controls_x2.png.
    const QString name = QStringLiteral("controls_x%1.png").arg(shot.devicePixelRatio());
    ASSERT_TRUE(shot.save(QDir(dir).filePath(name)));

    // One box alone, enlarged, to see the button against the border.
    QPixmap one = k->grab();
    // scaled() defaults to fast transformation, so each pixel becomes a sharp 4 by 4 block and the
    // button edge is not blurred.
    ASSERT_TRUE(one.scaled(one.size() * 4).save(
        QDir(dir).filePath(QStringLiteral("spinedit_x%1_zoom.png").arg(one.devicePixelRatio()))));
}
