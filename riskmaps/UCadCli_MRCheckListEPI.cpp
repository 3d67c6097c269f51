/*
 * Builds a dialog of five fixed questions in a grid, each with the same three answers, and
 * converts between a stored answer and the button that shows it. The constructor hands each
 * question to the base form's pPergunta with the name of its field, and the two overrides supply
 * the conversion in each direction. The OK and Cancel buttons belong to the base and are only
 * placed here.
 */
#include "UCadCli_MRCheckListEPI.h"

#include "UMRLotacoesRegras.h"

#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

TFrmCadCli_MRCheckListEPI::TFrmCadCli_MRCheckListEPI(QWidget* parent)
    : TFrmCheckListBase("FrmCadCli_MRCheckListEPI", parent)
{
    SetCaption(QStringLiteral("Vemo® q5 - Elaboração do PPRA - Check-List dos EPIs"));
    auto* v = new QVBoxLayout(this);
    auto* grb = new QGroupBox(QStringLiteral("15.9 Atendimento aos requisitos das NR-06 e NR-09 do MTE pelos EPI informados"),
                              this);
    grb->setObjectName(QStringLiteral("GrbCheckList"));
    auto* g = new QGridLayout(grb);
    const char* const perguntas[] = {
        "Foi tentada a implementação de medidas de proteção coletiva, de caráter administrativo ou de organização do "
        "trabalho, optando-se pelo EPI por inviabilidade técnica, insuficiência ou interinidade, ou ainda em "
        "carátercomplementar ou emergencial.",
        "Foram observadas as condições de funcionamento e do uso ininterrupto do EPI ao longo do tempo, conforme "
        "especificação técnica do fabricante, ajustada às condições de campo.",
        "Foi observado o prazo de validade, conforme Certificado de Aprovação-CA do MTE.",
        "Foi observada a periodicidade de troca definida pelos programas ambientais, comprovada mediante recibo "
        "assinado pelo usuário em época própria.",
        "Foi observada a higienização.",
    };
    // n is the grid row and, plus one, the number in the field name: n 0 gives ChkList1EPI and n 4
    // gives ChkList5EPI. The order of the texts is therefore part of the stored data; moving one
    // would show old answers under another question.
    int n = 0;
    for (const char* p : perguntas) {
        pPergunta(g, n, QStringLiteral("ChkList%1EPI").arg(n + 1), QString::fromUtf8(p),
                  {QStringLiteral("NA"), QStringLiteral("Sim"), QStringLiteral("Não")});
        ++n;
    }
    g->setColumnStretch(0, 1);
    v->addWidget(grb);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);
    resize(820, 420);
}

int TFrmCadCli_MRCheckListEPI::fBotao(const QString&, const QVariant& vValor) const
{
    // The field name is ignored because the five questions share one coding. fValor has to stay
    // the inverse of this for the answers 1 and 2.
    return fBotaoChkListCargo(vValor);
}

int TFrmCadCli_MRCheckListEPI::fValor(const QString&, int iBotao) const
{
    return fValorChkListCargo(iBotao);
}

} // namespace vemo

#include "moc_UCadCli_MRCheckListEPI.cpp"
