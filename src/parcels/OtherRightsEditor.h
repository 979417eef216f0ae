#pragma once
// The editor of the rights other than ownership of one before-survey parcel:
// the free text of its one row of その他権利調査前. "更新" saves it and marks
// the before-survey grid's current row.
//
// Controls: TbKAza 小字, TbCNo 地番, TbSyoU 所有者 (read-only), TbKenri the rights text;
// CmdCls "消去" empties the text, Cmd106 "更新", CmdEnd "終了".

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class EditEtc : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(EditEtc)

    // Shows the rights of parcel CODE, with its 小字名, 地番 and 所有者名;
    // modal over the before-survey editor.
    void OpenF(qint64 CODE, const QString& Knm, const QString& CNo, const QString& SU);

    QLabel *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *TbKAza = nullptr, *TbCNo = nullptr, *TbSyoU = nullptr;
    QPlainTextEdit* TbKenri = nullptr;
    QPushButton *CmdCls = nullptr, *Cmd106 = nullptr, *CmdEnd = nullptr;

    void CmdCls_Click();
    void Cmd106_Click();
    void CmdEnd_Click();

    qint64 RightsParcelCode = 0;
    db::Recordset RightsRow;

    // The most characters the rights text takes.
    static constexpr int MaxRightsLength = 100;
    // The text "更新" stores: one closing line break dropped, then the
    // half-width blanks at both ends.
    static QString storedRightsText(const QString& typed);

protected:
    void closeRequested() override { CmdEnd_Click(); }

private:
    EditEtc();
    QString lastRightsText_;
    int lastRightsCursor_ = 0;
};
