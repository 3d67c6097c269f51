/*
 * Creates a referral slip row in DM1->CdsGuia_Enc from the choices of a form derived from
 * TFrmNovoAtend. FormShow loads the customer's settings and the employee's situation and lets
 * fAberturaNovaGuia decide what may be chosen. CkbNova_OcupacaoClick switches between the current
 * occupation and a new one, and BtnOkClick checks the choices, writes the row and applies it at
 * once. The employee and the exam type travel as tags on controls, so those must be set before
 * they are read.
 */
#include "UNovaGuiaEnc.h"

#include "UAbrirAtendimentoRegras.h"
#include "UGuiaEncRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vemo {

using namespace clinic;

TFrmNovaGuiaEnc::TFrmNovaGuiaEnc(QWidget* parent) : TFrmNovoAtend(parent)
{
    setObjectName(QStringLiteral("FrmNovaGuiaEnc"));
    SetCaption(QStringLiteral("Vemo® q5 - Incluindo Guia de Encaminhamento"));
    LbAtendimento->setText(QStringLiteral("Incluindo Guia de Encaminhamento"));
    GbxTipo_Atendimento->setTitle(QStringLiteral("Solicitado para"));
    CkbExMedico->setVisible(false);
    // Never shown: the label only carries the employee's number in its tag, where fFuncionario
    // reads it.
    LbFuncionario = MakeLabel(this, "LbFuncionario", QString());
    LbFuncionario->setVisible(false);
    CkbNova_Ocupacao = MakeNamed<QCheckBox>(GbxOcupacao, "CkbNova_Ocupacao");
    CkbNova_Ocupacao->setText(QStringLiteral("Incluir Nova Ocupação"));
    // The cast is unchecked, so GbxOcupacao must keep a grid layout, with row 6 free for this box.
    static_cast<QGridLayout*>(GbxOcupacao->layout())->addWidget(CkbNova_Ocupacao, 6, 0);
    connect(CkbNova_Ocupacao, &QCheckBox::clicked, this, [this] { Guard([this] { CkbNova_OcupacaoClick(); }); });
    // Every place is required on a slip, whatever it is requested for.
    for (QRadioButton* b : fBotoes()) {
        // Qt calls slots in connection order, so this runs after those the base constructor
        // connected to the same button and has the last word on the labels.
        connect(b, &QRadioButton::clicked, this, [this] {
            for (QLabel* a : LbObrigatorios)
                a->setVisible(true);
        });
    }
}

int TFrmNovaGuiaEnc::fFuncionario() const
{
    return Tag(LbFuncionario);
}

// Reads the settings loaded by pSetCli_Cfg, so FormShow calls that first. Only the text "0"
// counts; a null does not.
bool TFrmNovaGuiaEnc::fContrato() const
{
    const QVariant v = fValorCampo(DM1->CdsCli_Cfg, "Atendimento");
    return !v.isNull() && v.toString() == QStringLiteral("0");
}

void TFrmNovaGuiaEnc::FormShow()
{
    CursorEspera espera;
    const int cliente = fCliente();
    pSetCli_Cfg(cliente);
    const bool ativa = fCarregaStatus(cliente, fFuncionario());
    const bool contrato = fContrato();
    // The rules return plain flags and the lines below only apply them; a change in what may be
    // chosen belongs in fAberturaNovaGuia.
    const AberturaNovaGuia a = fAberturaNovaGuia(contrato, ativa, Tag(CdsFunc_Lotacoes));
    CkbNova_Ocupacao->setEnabled(a.novaOcupacao);
    BtnOk->setEnabled(a.confirmar);
    if (a.aviso) {
        LbAtendimento->setText(QStringLiteral("ATENÇÂO : Funcionário sem lotação dentro do registro de admissão."));
        LbAtendimento->setStyleSheet(QStringLiteral("color: red;"));
    }
    pCarregaLocais(cliente, false);
    pExibeOcupacao(a.ocupacaoAtual);
    if (contrato) {
        RBtnPeriodico->setEnabled(a.periodico);
        for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbLocais, DBLkpCmbLotacoes, DBLkpCmbCargos})
            w->setEnabled(a.lookups);
    }
    RBtnAdmissional->setEnabled(a.confirmar);
    if (a.marcaPeriodico)
        RBtnPeriodico->setChecked(true);
    // These three follow the periodic button, so this must come after the contract branch that may
    // have changed it.
    for (QRadioButton* b : {RBtnRetorno, RBtnMudanca, RBtnDemissional})
        b->setEnabled(RBtnPeriodico->isEnabled());
    RBtnConsultaClick(false);
    for (QLabel* o : LbObrigatorios)
        o->setVisible(true);
}

void TFrmNovaGuiaEnc::CkbNova_OcupacaoClick()
{
    const bool marcado = CkbNova_Ocupacao->isChecked();
    if (fContrato()) {
        for (QRadioButton* b : {RBtnAdmissional, RBtnRetorno, RBtnMudanca, RBtnDemissional, RBtnConsulta})
            b->setEnabled(!marcado);
    }
    // setChecked does not emit clicked, so the tag is set by hand; BtnOkClick stores that tag as
    // Tipo_Exame. Clearing the box leaves the periodic type chosen.
    if (marcado) {
        RBtnPeriodico->setChecked(true);
        SetTag(GbxTipo_Atendimento, tePeriodico);
        pExibeOcupacao(false);
    } else {
        // The current occupation returns only when the tag is 1; 0 or 2 gives false.
        pExibeOcupacao(Tag(CdsFunc_Lotacoes) == 1);
    }
}

void TFrmNovaGuiaEnc::BtnOkClick()
{
    RBtnConsultaClick(false);
    const bool atual = fFonteOcupacao();
    const bool semLocal = DBLkpCmbLocais->currentText().isEmpty();
    const bool semAmbiente = DBLkpCmbLotacoes->currentText().isEmpty();
    const bool semCargo = DBLkpCmbCargos->currentText().isEmpty();
    const QString falta = fMsgEscolhaNovaGuia(atual, semLocal, semAmbiente, semCargo);
    // The focus goes to the first empty choice in the order place, workplace, position: with only
    // the position empty, it lands on DBLkpCmbCargos.
    if (!falta.isEmpty()) {
        (semLocal ? DBLkpCmbLocais : semAmbiente ? DBLkpCmbLotacoes : DBLkpCmbCargos)->setFocus();
        MsgBoxAbort(falta);
    }
    const int local = DBLkpCmbLocais->KeyValue().toInt();
    const int mapa = fMapaLocal(); // also puts the site's list on the chosen row
    QVariant lotacao = DBLkpCmbLotacoes->KeyValue();
    QVariant cargo = DBLkpCmbCargos->KeyValue();
    QVariant ocupacao;
    // With the current occupation, workplace and position come from its row instead of the combos,
    // and only then is there an occupation number to store.
    if (atual) {
        lotacao = fValorCampo(CdsFunc_Lotacoes, "ID_Lotacao");
        cargo = fValorCampo(CdsFunc_Lotacoes, "ID_Cargo");
        ocupacao = fValorCampo(CdsFunc_Lotacoes, "ID_Ocupacao");
    }
    const int admissao = fInteiroCampo(CdsFunc_Status, "ID_Admissao", 0);

    ClientDataSet* g = DM1->CdsGuia_Enc;
    // Null values are skipped, leaving the field as Append made it.
    const auto campo = [g](const char* nome, const QVariant& valor) {
        if (!valor.isNull() && valor.isValid())
            g->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    };
    g->Append();
    try {
        campo("ID_Cliente", fCliente());
        campo("ID_Funcionario", fFuncionario());
        campo("ID_GuiaEnc", fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_GuiaEnc")));
        if (mapa > 0)
            campo("ID_MapRisco", mapa);
        // The occupation is stored only along with an admission; without one, both fields stay
        // unset.
        if (admissao > 0) {
            campo("ID_Admissao", admissao);
            campo("ID_Ocupacao", ocupacao);
        }
        // Unlike the risk map, a 0 is written here, and the slip editor then shows the company's
        // name as the establishment.
        campo("ID_Local", local);
        campo("ID_Lotacao", lotacao);
        campo("ID_Cargo", cargo);
        campo("Tipo_Exame", Tag(GbxTipo_Atendimento));
        campo("Orig_Registro", 0);
        campo("Status", 0);
        campo("Dta_Cad", fDtaDBServer().date());
        campo("ID_Usu_Cad", fIDUsuarioLogado());
        g->Post();
        // Errors reported by the apply are turned into an abort, so they pass through the same
        // clean-up as an exception.
        if (g->ApplyUpdates(0) > 0)
            Abort();
    } catch (...) {
        // Cancel drops a row still in edit and CancelUpdates one already posted but not stored.
        // Without them the shared list would keep a slip the server doesn't have.
        if (g->IsEditing())
            g->Cancel();
        g->CancelUpdates();
        throw;
    }
    done(mrOk);
}

} // namespace vemo
