#include "UCadFunc_Estabilidade.h"

#include "UCadFunc_Admissoes.h"
#include "ULotaRiscosRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace {

const QString kFormatoAutorizacao = QStringLiteral("dd/MM/yyyy hh:mm:ss");

} // namespace

TFrmCadFunc_Estabilidade::TFrmCadFunc_Estabilidade(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadFunc_Estabilidade"));
    SetCaption(QStringLiteral("Vemo® q5 - Funcionários - Estabilidade"));
    DsLinha = new DataSource(this);
    DsLinha->setObjectName(QStringLiteral("DsLinha"));
    CdsTipo_Estabilidade = new ClientDataSet(this);
    CdsTipo_Estabilidade->setObjectName(QStringLiteral("CdsTipo_Estabilidade"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(10, 10, 10, 4);
    g->setVerticalSpacing(2);
    raiz->addWidget(dados, 1);
    DataSource* ds = DsLinha;

    DBEdID_Estabilidade = fCampoGrade<DBEdit>(dados, g, "LbID", QStringLiteral("ID"), "DBEdID_Estabilidade", ds,
                                              "ID_Estabilidade", 0, 0);
    DBEdID_Estabilidade->setReadOnly(true);
    SetReadOnlyLook(DBEdID_Estabilidade, true);
    DBEdID_Estabilidade->setMaximumWidth(90);
    g->addWidget(MakeLabel(dados, "LbUsuario", QStringLiteral("Usuário")), 0, 1);
    EdUsuario = fSomenteLeitura(dados, "EdUsuario");
    g->addWidget(EdUsuario, 1, 1);
    g->addWidget(MakeLabel(dados, "LbCadastro", QStringLiteral("Cadastro")), 0, 2);
    EdCadastro = fSomenteLeitura(dados, "EdCadastro");
    g->addWidget(EdCadastro, 1, 2);

    DBLkpCmbTipo = fCampoGrade<DBLookupComboBox>(dados, g, "LbTipo", QStringLiteral("Tipo Estabilidade"),
                                                 "DBLkpCmbTipo", ds, "ID_TipoEstabilidade", 1, 0, 2);
    fLigaLista(DBLkpCmbTipo, CdsTipo_Estabilidade, "ID_TipoEstabilidade", "Dsc_TipoEstabilidade");
    pListaEscolha(DBLkpCmbTipo, [this] { pRetornaDataSetServer(CdsTipo_Estabilidade, fSqlListaTiposEstabilidade()); });
    DtpDta_Inicio = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Inicio", QStringLiteral("Data Início"), "DtpDta_Inicio",
                                              ds, "Dta_Inicio", 1, 2);
    auto* hf = new QHBoxLayout;
    hf->setSpacing(4);
    hf->addWidget(MakeLabel(dados, "LbDta_Final", QStringLiteral("Data Final")));
    LbObrigFinal = MakeLabel(dados, "LbObrigFinal", QStringLiteral("*"));
    LbObrigFinal->setStyleSheet(QStringLiteral("color: red;"));
    hf->addWidget(LbObrigFinal);
    hf->addStretch(1);
    g->addLayout(hf, 2, 3);
    DtpDta_Final = MakeNamed<DBDataPicker>(dados, "DtpDta_Final");
    DtpDta_Final->setDataSource(ds);
    DtpDta_Final->setDataField(QStringLiteral("Dta_Final"));
    g->addWidget(DtpDta_Final, 3, 3);

    RdgMembroCIPA = MakeNamed<DBRadioGroup>(dados, "RdgMembroCIPA");
    RdgMembroCIPA->setTitle(QStringLiteral("Membro da CIPA"));
    RdgMembroCIPA->SetItems({QStringLiteral("Não Aplicável"), QStringLiteral("Designado"), QStringLiteral("Efetivo"),
                             QStringLiteral("Suplente")},
                            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RdgMembroCIPA->SetColumns(4);
    RdgMembroCIPA->setDataSource(ds);
    RdgMembroCIPA->setDataField(QStringLiteral("MembroCIPA"));
    g->addWidget(RdgMembroCIPA, 4, 0, 1, 4);
    g->addWidget(MakeLabel(dados, "LbObservacao", QStringLiteral("Observação")), 5, 0, 1, 4);
    DBMemoObservacao = MakeNamed<DBMemo>(dados, "DBMemoObservacao");
    DBMemoObservacao->setDataSource(ds);
    DBMemoObservacao->setDataField(QStringLiteral("Observacao"));
    DBMemoObservacao->setMaximumHeight(80);
    g->addWidget(DBMemoObservacao, 6, 0, 1, 4);
    CkbFinalizar = MakeNamed<DBCheckBox>(dados, "CkbFinalizar");
    CkbFinalizar->setText(QStringLiteral("Finalizar Estabilidade"));
    CkbFinalizar->SetValueChecked(QStringLiteral("1"));
    CkbFinalizar->SetValueUnchecked(QStringLiteral("0"));
    CkbFinalizar->setDataSource(ds);
    CkbFinalizar->setDataField(QStringLiteral("Status"));
    g->addWidget(CkbFinalizar, 7, 0, 1, 2);

    auto* aut = new QGroupBox(QStringLiteral("Autorização para Demitir o Funcionário dentro da Estabilidade"), dados);
    aut->setObjectName(QStringLiteral("GrbAutorizacao"));
    auto* ga = new QGridLayout(aut);
    ga->setVerticalSpacing(2);
    ga->addWidget(MakeLabel(aut, "LbDta_AutDem", QStringLiteral("Data e Hora")), 0, 0);
    EdDta_AutDem = fSomenteLeitura(aut, "EdDta_AutDem");
    EdDta_AutDem->setMinimumWidth(EdDta_AutDem->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 20);
    ga->addWidget(EdDta_AutDem, 1, 0);
    ga->addWidget(MakeLabel(aut, "LbUsuario_Aut", QStringLiteral("Usuário que Autorizou")), 0, 1);
    EdUsuario_Aut = fSomenteLeitura(aut, "EdUsuario_Aut");
    ga->addWidget(EdUsuario_Aut, 1, 1);
    BtnAutorizar = MakeButton(aut, "BtnAutorizar", fLegendaAutorizacao(1));
    BtnAutorizar->setMinimumWidth(BtnAutorizar->fontMetrics().horizontalAdvance(fLegendaAutorizacao(0)) + 30);
    ga->addWidget(BtnAutorizar, 1, 2);
    ga->addWidget(MakeLabel(aut, "LbObsAutDem", QStringLiteral("Observação")), 2, 0, 1, 3);
    DBMemoObsAutDem = MakeNamed<DBMemo>(aut, "DBMemoObsAutDem");
    DBMemoObsAutDem->setDataSource(ds);
    DBMemoObsAutDem->setDataField(QStringLiteral("ObsAutDem"));
    DBMemoObsAutDem->setMaximumHeight(70);
    ga->addWidget(DBMemoObsAutDem, 3, 0, 1, 3);
    ga->setColumnStretch(1, 1);
    g->addWidget(aut, 8, 0, 1, 4);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    g->setRowStretch(9, 1);

    const PainelCadastro painel = fPainelCadastro(this);
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    painel.LbUsu_Cad->hide();
    painel.EdUsu_Cad->hide();
    painel.LbDta_Cad->hide();
    painel.EdDta_Cad->hide();
    raiz->addWidget(painel.Panel);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnAutorizar, &QPushButton::clicked, this, [this] { BtnAutorizarClick(); });
    connect(DBLkpCmbTipo, &QComboBox::activated, this, [this] { Guard([this] { pRequisitos(); }); });
    connect(CkbFinalizar, &QCheckBox::clicked, this, [this] { Guard([this] { pRequisitos(); }); });
    resize(760, 500);
}

ClientDataSet* TFrmCadFunc_Estabilidade::Linha() const
{
    return DsLinha->DataSet();
}

int TFrmCadFunc_Estabilidade::fTipo() const
{
    return fInteiroCampo(Linha(), "ID_TipoEstabilidade", 0);
}

void TFrmCadFunc_Estabilidade::FormShow()
{
    CursorEspera espera;
    ClientDataSet* e = Linha();
    e->FieldByName(QStringLiteral("Dta_Inicio"))->SetRequired(true);
    e->FieldByName(QStringLiteral("Dta_Inicio"))->SetDisplayLabel(QStringLiteral("Data Início"));
    e->FieldByName(QStringLiteral("Dta_Final"))->SetDisplayLabel(QStringLiteral("Data Final"));
    e->FieldByName(QStringLiteral("ID_TipoEstabilidade"))->SetRequired(true);
    e->FieldByName(QStringLiteral("ID_TipoEstabilidade"))->SetDisplayLabel(QStringLiteral("Tipo Estabilidade"));
    if (e->IsEditing()) {
        const auto inteiro = [e](const char* campo, int valor) {
            e->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        };
        inteiro("ID_TipoEstabilidade", kTipoEstabilidadePadrao);
        inteiro("AutDemissional", 1);
        inteiro("MembroCIPA", 0);
        inteiro("Status", 0);
        inteiro("ID_Usu_Cad", fIDUsuarioLogado());
        SetCaption(Caption() + fSufixoNovoRegistro());
        m_tipoMostrado = 0;
    } else {
        SetTag(this, 1);
        m_tipoMostrado = fTipo();
        EdUsuario->setText(fValorCampo(e, "Usuario_Cad").toString());
        EdUsuario_Aut->setText(fValorCampo(e, "Usuario_Aut").toString());
        EdCadastro->setText(fDataCampo(e, "Dta_Cad").toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ")
                            + fValorCampo(e, "Hora_Cad").toTime().toString(QStringLiteral("hh:mm:ss")));
        const QDateTime aut = fValorCampo(e, "Dta_AutDem").toDateTime();
        EdDta_AutDem->setText(aut.isValid() ? aut.toString(kFormatoAutorizacao) : QString());
        BtnOk->setFocus();
    }
    pRetornaDataSetServer(CdsTipo_Estabilidade, fSqlTipoEstabilidade(fTipo()));
    DBLkpCmbTipo->setDataField(DBLkpCmbTipo->dataField());
    pAutorizacao();
    const bool aberta = fInteiroCampo(e, "Status", 0) == 0;
    CkbFinalizar->setEnabled(aberta);
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbTipo, DtpDta_Inicio, DtpDta_Final})
        w->setEnabled(aberta);
    DBMemoObservacao->setReadOnly(!aberta);
    SetReadOnlyLook(DBMemoObservacao, !aberta);
    BtnAutorizar->setEnabled(Tag(this) == 1 && aberta);
    pRequisitos();
}

void TFrmCadFunc_Estabilidade::pRequisitos()
{
    const bool obrigatorio = fFinalEstabilidadeObrigatorio(fTipo(), CkbFinalizar->isChecked());
    Linha()->FieldByName(QStringLiteral("Dta_Final"))->SetRequired(obrigatorio);
    LbObrigFinal->setVisible(obrigatorio);
    RdgMembroCIPA->setEnabled(fMembroCIPAHabilitado(fTipo(), CkbFinalizar->isEnabled()));
}

// The button's caption and the authorisation's memo by AutDemissional.
void TFrmCadFunc_Estabilidade::pAutorizacao()
{
    const int aut = fInteiroCampo(Linha(), "AutDemissional", 1);
    BtnAutorizar->setText(fLegendaAutorizacao(aut));
    DBMemoObsAutDem->setReadOnly(aut != 0);
    SetReadOnlyLook(DBMemoObsAutDem, aut != 0);
}

void TFrmCadFunc_Estabilidade::BtnAutorizarClick()
{
    // Another user releases it (the logged user's own release is refused).
    const int usuario = fLiberacaoOutroUsuario();
    if (usuario <= 0)
        return;
    ClientDataSet* e = Linha();
    if (!e->IsEditing())
        e->Edit();
    if (fInteiroCampo(e, "AutDemissional", 1) != 0) {
        const QDateTime agora = QDateTime::currentDateTime();
        e->FieldByName(QStringLiteral("AutDemissional"))->SetAsInteger(0);
        e->FieldByName(QStringLiteral("ID_Usu_Aut"))->SetAsInteger(usuario);
        e->FieldByName(QStringLiteral("Dta_AutDem"))->SetValue(agora);
        EdUsuario_Aut->setText(DM1->CdsUsuConn->FieldByName(QStringLiteral("Nome"))->DisplayLabel());
        EdDta_AutDem->setText(agora.toString(kFormatoAutorizacao));
        BtnAutorizar->setEnabled(false);
    } else {
        // The user who authorised stays recorded.
        e->FieldByName(QStringLiteral("AutDemissional"))->SetAsInteger(1);
        e->FieldByName(QStringLiteral("Dta_AutDem"))->Clear();
        EdUsuario_Aut->clear();
        EdDta_AutDem->clear();
    }
    pAutorizacao();
}

void TFrmCadFunc_Estabilidade::BtnOkClick()
{
    ClientDataSet* e = Linha();
    if (e->IsEditing()) {
        pValidaCamposObrigatorios(e);
        const RecusaEstabilidade r = fRecusaEstabilidade(fDataCampo(e, "Dta_Inicio"), fDataCampo(e, "Dta_Final"), fTipo(),
                                                         fInteiroCampo(e, "MembroCIPA", 0));
        if (!r.mensagem.isEmpty()) {
            if (r.campo == CampoEstabilidade::DataFinal)
                DtpDta_Final->setFocus();
            else if (r.campo == CampoEstabilidade::MembroCIPA)
                RdgMembroCIPA->setFocus();
            MsgBoxAbort(r.mensagem);
        }
        // A second open period of the type is refused by the server, under
        // a lock, with the open period's id.
        Field* membro = e->FieldByName(QStringLiteral("MembroCIPA"));
        const int membroGravado = fMembroCIPAGravado(m_tipoMostrado, fTipo(), membro->AsInteger());
        if (membroGravado != membro->AsInteger())
            membro->SetAsInteger(membroGravado);
        if (Tag(this) == 1) {
            e->Post();
        } else {
            e->FieldByName(QStringLiteral("Dsc_TipoEstabilidade"))->SetAsString(DBLkpCmbTipo->currentText());
            fPrimeiraGravacao(e, QStringLiteral("ID_Estabilidade"), [](const QVariant&) {},
                              [e] { pAplicaJuntos({e}); });
            SetTag(this, 1);
        }
    }
    if (e->ChangeCount() > 0)
        pAplicaJuntos({e});
    if (AbaOcupacao)
        SetTag(AbaOcupacao, 1);
    done(mrOk);
}

bool TFrmCadFunc_Estabilidade::FormCloseQuery()
{
    if (result() == mrOk)
        return true;
    return !fPendente(Linha()) || fPodeFecharLinha(Linha());
}

void TFrmCadFunc_Estabilidade::FormClose()
{
    ClientDataSet* e = Linha();
    pDescartaLinha(e);
    for (const char* c : {"Dta_Inicio", "Dta_Final", "ID_TipoEstabilidade"}) {
        if (Field* f = e->FindField(QString::fromLatin1(c)))
            f->SetRequired(false);
    }
    CdsTipo_Estabilidade->Close();
}

} // namespace vemo

#include "moc_UCadFunc_Estabilidade.cpp"
