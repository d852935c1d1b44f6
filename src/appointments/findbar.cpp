/*
 * Builds the search bar's widgets in a grid: a search line, two optional date ends and a count
 * line under them. It turns their state into an AppointmentFilter. An edit of the text, a tick, or
 * a date change on a ticked end emits filterChanged. filter() reads the trimmed text and gives a
 * null QDate for each unticked end.
 */
#include "findbar.h"

#include "platform/textlength.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <utility>

FindBar::FindBar(const RegionalSettings &regional, const TextLookup &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto *lFind = new QLabel(texts(85), this);
    lFind->setObjectName(QStringLiteral("lFind"));
    eFind = new QLineEdit(this);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setClearButtonEnabled(true);
    allowAnyLength(eFind);
    lFind->setBuddy(eFind);

    // Makes one end of the range: a check box that enables its date editor and reports the change.
    // The editor starts disabled because the box starts unticked.
    const auto dateEnd
        = [this, &regional](QCheckBox *&box, QDateEdit *&edit, const QString &caption, const QString &name) {
              box = new QCheckBox(caption, this);
              box->setObjectName(QStringLiteral("cb") + name);
              edit = new QDateEdit(this);
              edit->setObjectName(QStringLiteral("de") + name);
              edit->setCalendarPopup(true);
              edit->setDisplayFormat(regional.shortDateFormat);
              edit->setEnabled(false);
              connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
              connect(box, &QCheckBox::toggled, this, &FindBar::filterChanged);
              // A date change on an unticked end does not alter the filter, so no signal is sent.
              connect(edit, &QDateEdit::dateChanged, this, [this, box] {
                  if (box->isChecked())
                      emit filterChanged();
              });
          };
    dateEnd(cbFindFrom, deFindFrom, texts(86), QStringLiteral("FindFrom"));
    dateEnd(cbFindTo, deFindTo, texts(87), QStringLiteral("FindTo"));

    lFindCount = new QLabel(this);
    lFindCount->setObjectName(QStringLiteral("lFindCount"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 2);
    layout->addWidget(lFind, 0, 0);
    layout->addWidget(eFind, 0, 1);
    layout->addWidget(cbFindFrom, 0, 2);
    layout->addWidget(deFindFrom, 0, 3);
    layout->addWidget(cbFindTo, 0, 4);
    layout->addWidget(deFindTo, 0, 5);
    // The count label sits in row 1 and spans five columns, from the search line to the last date
    // editor.
    layout->addWidget(lFindCount, 1, 1, 1, 5);
    layout->setColumnStretch(1, 1);

    connect(eFind, &QLineEdit::textChanged, this, &FindBar::filterChanged);
    connect(eFind, &QLineEdit::returnPressed, this, &FindBar::returnPressed);
}

AppointmentFilter FindBar::filter() const
{
    return { eFind->text().trimmed(), cbFindFrom->isChecked() ? deFindFrom->date() : QDate(),
        cbFindTo->isChecked() ? deFindTo->date() : QDate() };
}

void FindBar::showCount(const QString &text)
{
    lFindCount->setText(text);
}

void FindBar::suggestDate(const QDate &day)
{
    for (const auto &[box, edit] :
        { std::pair { cbFindFrom, deFindFrom }, std::pair { cbFindTo, deFindTo } }) {
        if (!box->isChecked()) {
            // The blocker keeps the editor's signals quiet while an unticked end takes the
            // suggested date.
            const QSignalBlocker quiet(edit);
            edit->setDate(day);
        }
    }
}
