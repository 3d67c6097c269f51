#include "UCadCond_Pgto.h"

#include "UFinanceiroRegras.h"

#include "core/UCaminhoCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

using namespace finance;

namespace {

// Changing an instalment or the company's settings of a saved condition is
// changing the condition: the edit right of module 21.
ClientDataSet::Handler direitoCondicao(const TFrmCadastro* frm)
{
    return [frm](ClientDataSet&) {
        if (frm->Gravado())
            fPermissao(1, 21, 0, nivModulo, opAlterar, true, true);
    };
}

} // namespace

TFrmCadCond_Pgto::TFrmCadCond_Pgto(QWidget* parent) : TFrmCadastro(21, parent)
{
    setObjectName(QStringLiteral("FrmCadCond_Pgto"));
    SetCaption(QStringLiteral("Condições de Pagamento"));

    CdsCond_PgtoParc = new ClientDataSet(this);
    CdsCond_PgtoParc->setObjectName(QStringLiteral("CdsCond_PgtoParc"));
    CdsCond_PgtoParc->SetProviderName(QStringLiteral("DspCond_PgtoParc"));
    CdsCond_PgtoParc->SetRemoteServer(DM1->DMCond_Pgto);
    pAdicionaCampos(*CdsCond_PgtoParc, {{"ID_CondPgto", FieldType::SmallInt, 0, "Condição"},
                                        {"Qtde_Dias", FieldType::SmallInt, 0, "Quantidades Dias", true, false, true},
                                        {"Percentual", FieldType::Currency, 0, "Percentual", true, false, true}});
    Field* percentual = CdsCond_PgtoParc->FieldByName(QStringLiteral("Percentual"));
    percentual->SetDisplayFormat(QStringLiteral("##0.0000%"));
    percentual->SetEditFormat(QStringLiteral("##0.0000"));
    const ClientDataSet::Handler direito = direitoCondicao(this);
    CdsCond_PgtoParc->BeforeInsert = direito;
    CdsCond_PgtoParc->BeforeEdit = direito;
    CdsCond_PgtoParc->BeforeDelete = direito;
    CdsCond_PgtoParc->AfterPost = [this](ClientDataSet&) { pMostraParcelas(); };
    CdsCond_PgtoParc->AfterDelete = [this](ClientDataSet&) { pMostraParcelas(); };
    DsCond_PgtoParc = new DataSource(CdsCond_PgtoParc, this);

    CdsCond_PgtoEmp = new ClientDataSet(this);
    CdsCond_PgtoEmp->setObjectName(QStringLiteral("CdsCond_PgtoEmp"));
    CdsCond_PgtoEmp->SetProviderName(QStringLiteral("DspCond_PgtoEmp"));
    CdsCond_PgtoEmp->SetRemoteServer(DM1->DMCond_Pgto);
    pAdicionaCampos(*CdsCond_PgtoEmp, {{"ID_Empresa", FieldType::Integer, 0, "Empresa", false, false, true},
                                       {"ID_CondPgto", FieldType::SmallInt, 0, "Condição"},
                                       {"ID_CtaBancaria", FieldType::SmallInt, 0, "Conta Bancária"},
                                       {"ID_CtaRecibo", FieldType::SmallInt, 0, "Conta Recibo"},
                                       {"Financeiro", FieldType::SmallInt, 0, "Gera Cobrança (Financeiro)"},
                                       {"Impostos", FieldType::SmallInt, 0, "Retenção dos Impostos"},
                                       {"Percentual", FieldType::Currency, 0, "Percentual"},
                                       {"Incremento", FieldType::SmallInt, 0, "Incremento"},
                                       {"Tipo_Pct", FieldType::SmallInt, 0, "Tipo"}});
    CdsCond_PgtoEmp->BeforeInsert = direito;
    CdsCond_PgtoEmp->BeforeEdit = direito;
    // The logged company's row of the condition, both switches on "Sim".
    CdsCond_PgtoEmp->OnNewRecord = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
        ds.FieldByName(QStringLiteral("ID_CondPgto"))->SetValue(Cadastro()->FieldByName(QStringLiteral("ID_CondPgto"))->Value());
        for (const char* campo : {"Financeiro", "Impostos", "Incremento", "Tipo_Pct"})
            ds.FieldByName(QString::fromLatin1(campo))->SetAsInteger(0);
        ds.FieldByName(QStringLiteral("Percentual"))->SetAsCurrency(Currency());
    };
    DsCond_PgtoEmp = new DataSource(CdsCond_PgtoEmp, this);
    CdsCta_Bancaria = new ClientDataSet(this);
    CdsCta_Bancaria->setObjectName(QStringLiteral("CdsCta_Bancaria"));
    CdsCta_Recibo = new ClientDataSet(this);
    CdsCta_Recibo->setObjectName(QStringLiteral("CdsCta_Recibo"));

    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    CampoStatus(0, 3);
    Rotulo("LbFinanceiro", QStringLiteral("Gera Cobrança (Financeiro)"), 1, 0);
    CmbFinanceiro = Controle<QComboBox>("CmbFinanceiro", 1, 0);
    Rotulo("LbImpostos", QStringLiteral("Retenção dos Impostos"), 1, 1);
    CmbImpostos = Controle<QComboBox>("CmbImpostos", 1, 1);
    for (QComboBox* c : {CmbFinanceiro, CmbImpostos}) {
        c->addItems(fItensSimNao());
        pIgnoraDigitacao(c);
        ConnectGuarded(c, &QComboBox::activated, this, [this, c] { CmbOpcaoChange(c); });
    }
    PaginaCadastro topo(PanelDados, GradeDados);
    LcbID_CtaBancaria = fLigaLista(topo.campo<DBLookupComboBox>("LbID_CtaBancaria", QStringLiteral("Conta Bancária"),
                                                                "LcbID_CtaBancaria", DsCond_PgtoEmp, "ID_CtaBancaria",
                                                                2, 0, 2),
                                   CdsCta_Bancaria, "ID_CtaBancaria", "DscConta");
    pListaEscolha(LcbID_CtaBancaria, [this] { pCarregaContas(CdsCta_Bancaria, "ID_CtaBancaria", true); });
    LcbID_CtaRecibo = fLigaLista(topo.campo<DBLookupComboBox>("LbID_CtaRecibo", QStringLiteral("Conta Recibo"),
                                                              "LcbID_CtaRecibo", DsCond_PgtoEmp, "ID_CtaRecibo", 2, 2, 2),
                                 CdsCta_Recibo, "ID_CtaBancaria", "DscConta");
    pListaEscolha(LcbID_CtaRecibo, [this] { pCarregaContas(CdsCta_Recibo, "ID_CtaRecibo", true); });

    // The instalments.
    GbParcelas = Controle<QGroupBox>("GbParcelas", 3, 0, 2);
    GbParcelas->setTitle(QStringLiteral("Parcelas"));
    auto* gp = new QGridLayout(GbParcelas);
    DBGridParcelas = MakeNamed<DBGrid>(GbParcelas, "DBGridParcelas");
    DBGridParcelas->setDataSource(DsCond_PgtoParc);
    DBGridParcelas->SetMultiSelect(true);
    DBGridParcelas->SetColumns({QStringLiteral("Qtde_Dias"), QStringLiteral("Percentual")});
    DBGridParcelas->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridParcelas);
    BtnIncluir = MakeButton(GbParcelas, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnExcluir = MakeButton(GbParcelas, "BtnExcluir", QStringLiteral("&Excluir"));
    EdQtde_Parcelas = MakeNamed<QLineEdit>(GbParcelas, "EdQtde_Parcelas");
    EdPct_Total = MakeNamed<QLineEdit>(GbParcelas, "EdPct_Total");
    for (QLineEdit* e : {EdQtde_Parcelas, EdPct_Total}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
    }
    gp->addWidget(DBGridParcelas, 0, 0, 6, 1);
    gp->addWidget(BtnIncluir, 0, 1);
    gp->addWidget(BtnExcluir, 1, 1);
    gp->addWidget(MakeLabel(GbParcelas, "LbQtde_Parcelas", QStringLiteral("Quantidade Parcelas")), 2, 1);
    gp->addWidget(EdQtde_Parcelas, 3, 1);
    gp->addWidget(MakeLabel(GbParcelas, "LbPct_Total", QStringLiteral("Percentual %")), 4, 1);
    gp->addWidget(EdPct_Total, 5, 1, Qt::AlignTop);
    gp->setColumnStretch(0, 1);
    gp->setRowStretch(5, 1);
    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });

    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 3, 2, 2);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setColumnStretch(3, 1);
    GradeDados->setRowStretch(5, 1);

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado com o código"));
    AdicionaDetalhe(CdsCond_PgtoParc, QStringLiteral("ID_CondPgto"));
    AdicionaDetalhe(CdsCond_PgtoEmp, QStringLiteral("ID_CondPgto"));
    resize(820, 480);
}

void TFrmCadCond_Pgto::pNovoRegistro()
{
    Cadastro()->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
}

void TFrmCadCond_Pgto::pRegistroMostrado()
{
    const bool novo = !Gravado();
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_CondPgto"));
    const int condicao = novo || id->IsNull() ? -1 : id->AsInteger();

    CdsCond_PgtoEmp->Close();
    if (CdsCond_PgtoEmp->params().isEmpty())
        CdsCond_PgtoEmp->FetchParams();
    CdsCond_PgtoEmp->params()[0].value = novo ? -1 : fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa");
    CdsCond_PgtoEmp->params()[1].value = condicao;
    CdsCond_PgtoEmp->Open();
    if (novo)
        CdsCond_PgtoEmp->Append();
    CmbFinanceiro->setCurrentIndex(fInteiroCampo(CdsCond_PgtoEmp, "Financeiro"));
    CmbImpostos->setCurrentIndex(fInteiroCampo(CdsCond_PgtoEmp, "Impostos"));
    pCarregaContas(CdsCta_Bancaria, "ID_CtaBancaria", false);
    pCarregaContas(CdsCta_Recibo, "ID_CtaRecibo", false);

    CdsCond_PgtoParc->Close();
    if (CdsCond_PgtoParc->params().isEmpty())
        CdsCond_PgtoParc->FetchParams();
    CdsCond_PgtoParc->params()[0].value = condicao;
    CdsCond_PgtoParc->Open();
    pMostraParcelas();
}

void TFrmCadCond_Pgto::pCarregaContas(ClientDataSet* Lista, const char* sCampo, bool bTodas)
{
    if (bTodas) {
        const ClientDataSet* empresa = DM1->CdsEmpConn;
        const Field* documento = empresa->FindField(QStringLiteral("Nro_Docto"));
        const QString cnpj = documento ? documento->AsString() : QString();
        pRetornaDataSetServer(Lista, fSQLContasCondicao() + QStringLiteral(" WHERE ")
                                         + fFiltroCta_Bancarias(QString::number(fInteiroCampo(empresa, "ID_Empresa")),
                                                                cnpj)
                                         + QStringLiteral(" ORDER BY DscConta"));
        // An empty list says why, when the user can mend it.
        if (const QString motivo = fMotivoSemContas(!Lista->Active() || Lista->IsEmpty(), cnpj); !motivo.isEmpty())
            MsgBox(motivo);
        return;
    }
    const int conta = fInteiroCampo(CdsCond_PgtoEmp, sCampo, -1);
    pRetornaDataSetServer(Lista, fSQLContasCondicao() + QStringLiteral(" WHERE CB.ID_CtaBancaria = ")
                                     + QString::number(conta < 1 ? -1 : conta));
}

Currency TFrmCadCond_Pgto::fTotal() const
{
    QList<Currency> percentuais;
    const ClientDataSet* ds = CdsCond_PgtoParc;
    if (ds->Active()) {
        const int p = ds->FieldByName(QStringLiteral("Percentual"))->Index();
        for (int i = 0; i < ds->RecordCount(); ++i) {
            const QVariant v = ds->valueAt(i, p);
            percentuais << (v.isNull() || !v.isValid() ? Currency() : v.value<Currency>());
        }
    }
    return fTotalPercentual(percentuais);
}

void TFrmCadCond_Pgto::pMostraParcelas()
{
    const int parcelas = CdsCond_PgtoParc->Active() ? CdsCond_PgtoParc->RecordCount() : 0;
    EdQtde_Parcelas->setText(QString::number(parcelas));
    const Currency total = fTotal();
    EdPct_Total->setText(parcelas == 0 ? QString() : fTotalPercentualTexto(total));
    QPalette cor = EdPct_Total->palette();
    cor.setColor(QPalette::Text, fTotalAcima(total) ? Qt::red : Qt::black);
    EdPct_Total->setPalette(cor);
    BtnExcluir->setEnabled(parcelas > 0);
}

void TFrmCadCond_Pgto::BtnIncluirClick()
{
    ClientDataSet* parcelas = CdsCond_PgtoParc;
    if (parcelas->IsEditing())
        parcelas->Post();
    parcelas->Append();
    parcelas->FieldByName(QStringLiteral("ID_CondPgto"))->SetValue(Cadastro()->FieldByName(QStringLiteral("ID_CondPgto"))->Value());
    DBGridParcelas->setFocus();
    pMostraParcelas();
}

void TFrmCadCond_Pgto::BtnExcluirClick()
{
    ClientDataSet* parcelas = CdsCond_PgtoParc;
    if (parcelas->IsEditing())
        parcelas->Post();
    // Removed instalments are saved with the condition, in its transaction:
    // the shares never add up to less than 100 % on the server meanwhile.
    pExcluiSelecionados(parcelas, DBGridParcelas, false);
    pMostraParcelas();
}

void TFrmCadCond_Pgto::CmbOpcaoChange(QComboBox* Sender)
{
    ClientDataSet* emp = CdsCond_PgtoEmp;
    const int indice = Sender->currentIndex();
    emp->Edit();
    emp->FieldByName(Sender == CmbFinanceiro ? QStringLiteral("Financeiro") : QStringLiteral("Impostos"))
        ->SetAsInteger(indice);
}

void TFrmCadCond_Pgto::pAntesConfirmar()
{
    if (CdsCond_PgtoParc->IsEditing())
        CdsCond_PgtoParc->Post();
    // The days are part of an instalment's key: a saved instalment whose days
    // changed is saved as removed and included again.
    pRegravaChavesAlteradas(CdsCond_PgtoParc, {QStringLiteral("Qtde_Dias")});
    const QString recusa = fMsgTotalParcelas(CdsCond_PgtoParc->RecordCount(), fTotal());
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
    if (CmbFinanceiro->currentIndex() == 0
        && (fInteiroCampo(CdsCond_PgtoEmp, "ID_CtaBancaria") < 1 || fInteiroCampo(CdsCond_PgtoEmp, "ID_CtaRecibo") < 1))
        // An installation may have no account yet.
        MsgBoxAbort(fMsgCadastreEm(QStringLiteral("Obrigatório o preenchimento da conta bancária e conta recibo."),
                                   QStringLiteral("uma conta bancária"), 20));
}

void TFrmCadCond_Pgto::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCond_Pgto"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_CondPgto", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 50, "Descrição", true, true, true},
                                {"Obs", FieldType::Memo, 0, "Observação"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadCond_Pgto.cpp"
