#pragma once
// TFrmCadCli_MRCheckListEPI: the PPE check list of a position (or of an
// employee's occupation) as a whole: five questions answered "NA" (0), "Sim"
// (1) or "Não" (2), on ChkList1EPI ... ChkList5EPI of the opener's row; a
// stored value other than 1 or 2 (empty included) shows "NA" and stays as it
// is until a button is clicked. The opener's contract: UCheckListEPI.h.

#include "UCheckListEPI.h"

namespace vemo {

class TFrmCadCli_MRCheckListEPI : public TFrmCheckListBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRCheckListEPI(QWidget* parent = nullptr);

protected:
    int fBotao(const QString& sCampo, const QVariant& vValor) const override;
    int fValor(const QString& sCampo, int iBotao) const override;
};

} // namespace vemo
