#pragma once
// The commercial walk-throughs' shared step: a quote approved on its form as
// the user approves it.

#include "config/PercursoTestSupport.h"
#include "commercial/UPedidos.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QDate>

namespace vemo::test {

// The payment condition chosen, today typed as the approval date (the form
// then saved as a picture when named) and the approval confirmed: the quote
// becomes an order and its form closes.
inline void aprovaOrcamento(TFrmPedidos& f, const QString& condicao, vemo::testing::MessageLog& log,
                            const char* pasta = nullptr, const char* captura = nullptr)
{
    escolhe(f.CmbCond_Pgto, condicao);
    digitaData(f.DtpDta_Aprovacao, QDate::currentDate());
    EXPECT_EQ(fValorCampo(f.Pedido(), "Dta_Aprovacao").toDate(), QDate::currentDate());
    if (captura)
        vemo::test::captura(&f, pasta, captura);
    log.answer(mbYes);
    f.BtnAprovar_Canc->click();
    EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
}

} // namespace vemo::test
