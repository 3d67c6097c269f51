/*
 * Puts the print buttons on the attendance's tabs and runs the print behind each one.
 * pMontaImpressoesAtendimento walks the list of prints, takes the button the form already has or
 * creates it, and connects it to pImprimeAtendimento. That function saves the record, applies the
 * ASO rules where they count, settles the package file and calls the launcher. The order matters,
 * because the rules and the parameters are read from the record after the save. The file name of a
 * configured package is remembered in a button's hint, which the prints of one slot share.
 */
#include "UAtendImpressoes.h"

#include "core/rules/UAtendASORegras.h"
#include "UAtendimentos.h"

#include "core/UFuncoes.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UPacotes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QBoxLayout>
#include <QHash>
#include <QPushButton>

namespace vemo {

using namespace clinic;

namespace {

// The prefix test puts both variants on one tab: BtnImpr_Prontuario and BtnImpr_ProntuarioSR give
// TabShtProntuario. A name that matches nothing lands on TabShtReceituario.
QWidget* abaDoBotao(TFrmAtendimentos& Form, const QString& sBotao)
{
    if (sBotao.startsWith(QLatin1String("BtnImpr_Prontuario")))
        return Form.TabShtProntuario;
    if (sBotao.startsWith(QLatin1String("BtnImpr_ExFisico")))
        return Form.TabShtExFisico;
    if (sBotao == QLatin1String("BtnImpr_AnotaMedica"))
        return Form.TabShtAnota_Medica;
    return Form.TabShtReceituario;
}

// A configured print's package file: the file kept in the hint of the
// slot's first button from an earlier print, else the one Pack_Cfg names for
// the attendance's form number.
QString pacoteConfigurado(TFrmAtendimentos& Form, const ImpressaoAtendimento& Impressao)
{
    auto* botao = Form.findChild<QPushButton*>(fBotaoPacote(Impressao));
    QString hint = Hint(botao);
    const QString arquivo = fPacoteConfigurado(hint, [&] {
        return fRetornaCampo(fSQLPacoteConfigurado(), QStringLiteral("Nome_Pack"),
                             {{QStringLiteral("ID_Pack"), Impressao.Slot},
                              {QStringLiteral("ID_Form"), fInteiroCampo(Form.Atendimento(), Impressao.CampoFormulario, 0)}});
    });
    SetHint(botao, hint);
    return arquivo;
}

} // namespace

void pMontaImpressoesAtendimento(TFrmAtendimentos& Form)
{
    QHash<QWidget*, QHBoxLayout*> linhas;
    for (const ImpressaoAtendimento& imp : fImpressoesAtendimento()) {
        // The ASO tab's buttons stand beside its release buttons already.
        QPushButton* b = Form.findChild<QPushButton*>(imp.Botao);
        if (!b) {
            QWidget* aba = abaDoBotao(Form, imp.Botao);
            // A reference into the hash: assigning linha below also stores the new row, so the
            // next button of the same tab joins it.
            QHBoxLayout*& linha = linhas[aba];
            if (!linha) {
                linha = new QHBoxLayout;
                linha->addStretch(1);
                // The cast is unchecked, so a tab that receives a created button must have a
                // QBoxLayout as its layout.
                static_cast<QBoxLayout*>(aba->layout())->addLayout(linha);
            }
            b = MakeButton(aba, imp.Botao.toLatin1().constData(),
                           imp.SemResultado ? QStringLiteral("Imprimir Sem Resultado") : QStringLiteral("Imprimir"));
            linha->addWidget(b);
        }
        // imp is captured by value, so the handler keeps its own copy of the print after the loop
        // has ended.
        ConnectGuarded(b, &QPushButton::clicked, &Form, [&Form, imp] { pImprimeAtendimento(Form, imp); });
    }
}

void pImprimeAtendimento(TFrmAtendimentos& Form, const ImpressaoAtendimento& Impressao)
{
    Form.pGravarAtendimento(nullptr);
    // A refusal leaves through MsgBoxAbort, so the package below is not run.
    if (Impressao.RegrasASO && Form.StatusMostrado() == 0)
        Form.pVerificaLiberacaoASO(false);
    ClientDataSet* a = Form.Atendimento();
    const QString pacote = Impressao.Pacote.isEmpty() ? pacoteConfigurado(Form, Impressao) : Impressao.Pacote;
    pExecutaPacote(pacote, Impressao.Classe, QStringLiteral("QuickRep1"),
                   fParametrosImpressao(Impressao, fValorCampo(a, "ID_Empresa"), fValorCampo(a, "ID_Atendimento"),
                                        fValorCampo(a, "Tipo_Exame")),
                   mpPreparaPreview, 0);
}

// Gathers what fRecusaASO needs, which is two company settings, the exam results and a way to look
// for an open slip, and stops the caller with its message when the answer is not empty.
void TFrmAtendimentos::pVerificaLiberacaoASO(bool bLiberar)
{
    pAbrirDetalhe(CdsAtend_Exames);
    // Lookup gives a valid value only when some exam row has that Resultado, so this tests for
    // existence without moving through the list here.
    const auto algumExame = [this](int iResultado) {
        return CdsAtend_Exames->Lookup(QStringLiteral("Resultado"), {iResultado}, QStringLiteral("Resultado")).isValid();
    };
    ClientDataSet* a = Atendimento();
    const QString recusa =
        fRecusaASO(bLiberar, fInteiroCampo(DM1->CdsCfgConn, "ASO_ExSemRes", 0),
                   fInteiroCampo(DM1->CdsCfgConn, "ASO_ExAlt", 0), ExamesASO{algumExame(0), algumExame(3)}, [a] {
                       // Passed as a function, so the query costs a server trip only if fRecusaASO
                       // calls it.
                       return fRetornaCampo(fSQLGuiaAberta(), QStringLiteral("ID_GuiaEnc"),
                                            {{QStringLiteral("ID_Cliente"), fInteiroCampo(a, "ID_Cliente", 0)},
                                             {QStringLiteral("ID_Funcionario"), fInteiroCampo(a, "ID_Funcionario", 0)}});
                   });
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
}

} // namespace vemo
