#include "UCta_ReceberParc.h"

#include "UCta_PagarRegras.h"
#include "UCta_ReceberComum.h"
#include "UCta_ReceberRegras.h"
#include "UFinanceiroRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPesquisa.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/rules/UCheques.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

// The collecting and settlement accounts with their bank's rates.
QString sqlContas()
{
    return QStringLiteral("SELECT B.Cod_Banco, B.Nome || '  ' || CB.Cta_Numero || ' - ' || CB.Cta_Digito AS DscConta,"
                          " CB.ID_CtaBancaria, CB.ID_Carteira, B.Multa_AposVenc, B.Uni_MultaAposVenc, B.Juros_DiaAtraso,"
                          " B.Uni_JurosDiaAtraso, CB.Impr_Cheque"
                          " FROM Bancos B INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco");
}

void carregaContas(ClientDataSet* Lista, int iConta)
{
    if (iConta == 0) {
        const Field* documento = DM1->CdsEmpConn->FindField(QStringLiteral("Nro_Docto"));
        pRetornaDataSetServer(Lista, sqlContas() + QStringLiteral(" WHERE ")
                                         + fFiltroCta_Bancarias(QString::number(fEmpresaLogada()),
                                                                documento ? documento->AsString() : QString())
                                         + QStringLiteral(" ORDER BY DscConta"));
        return;
    }
    pRetornaDataSetServer(Lista, sqlContas() + QStringLiteral(" WHERE CB.ID_CtaBancaria = :ID"),
                          {{QStringLiteral("ID"), iConta}});
}

// The charges of the account's bank, each in its unit; nullopt for no account.
std::optional<TaxasBanco> taxasConta(int iConta)
{
    if (iConta <= 0)
        return std::nullopt;
    ClientDataSet c;
    carregaContas(&c, iConta);
    if (c.IsEmpty())
        return std::nullopt;
    return TaxasBanco{fMoedaCampo(&c, "Juros_DiaAtraso"), fMoedaCampo(&c, "Multa_AposVenc"),
                      fInteiroCampo(&c, "Uni_JurosDiaAtraso"), fInteiroCampo(&c, "Uni_MultaAposVenc")};
}

// Whether the account prints its cheques (1: the user types the number).
int imprChequeConta(int iConta)
{
    if (iConta <= 0)
        return 0;
    ClientDataSet c;
    carregaContas(&c, iConta);
    return c.IsEmpty() ? 0 : fInteiroCampo(&c, "Impr_Cheque");
}

DBLookupComboBox* listaConta(QWidget* pai, QGridLayout* g, const char* rotulo, const QString& texto, const char* nome,
                             DataSource* ds, const char* campo, ClientDataSet* lista, int linha, int coluna, int colunas)
{
    auto* c = fCampoGrade<DBLookupComboBox>(pai, g, rotulo, texto, nome, ds, campo, linha, coluna, colunas);
    c->SetListDataSet(lista);
    c->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    c->SetListField(QStringLiteral("DscConta"));
    pListaEscolha(c, [lista] { carregaContas(lista, 0); });
    return c;
}

} // namespace

TFrmCta_ReceberParc::TFrmCta_ReceberParc(QWidget* parent) : TFrmCta_ReceberParc(parent, false) {}

qint16 TFrmCta_ReceberParc::Modulo() const
{
    return fModuloTitulos(m_bPagar);
}

bool TFrmCta_ReceberParc::fRecurso(int iAcao) const
{
    // Receivables: 1 settle, 2 reverse, 3 cancel; payables keep 1 for the cheque.
    const int recurso = m_bPagar ? iAcao + 1 : iAcao == 0 ? 1 : iAcao;
    return fPermissao(kMenuFinanceiro, Modulo(), recurso, nivRecurso, opAcesso, false, false);
}

TFrmCta_ReceberParc::TFrmCta_ReceberParc(QWidget* parent, bool bPagar) : FormBase(parent), m_bPagar(bPagar)
{
    setObjectName(bPagar ? QStringLiteral("FrmCta_PagarParc") : QStringLiteral("FrmCta_ReceberParc"));
    SetCaption(bPagar ? QStringLiteral("Vemo® q5 - Contas a Pagar - Parcela")
                      : QStringLiteral("Vemo® q5 - Contas a Receber - Parcela"));
    DsTit_Parcelas = new DataSource(this);
    DsTit_Parcelas->setObjectName(QStringLiteral("DsTit_Parcelas"));
    CdsTit_ParcObs = fConjuntoForm(this, "CdsTit_ParcObs");
    CdsTit_ParcObs->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_ParcObs->SetProviderName(QStringLiteral("DspTit_ParcObs"));
    CdsCta_Origem = fConjuntoForm(this, "CdsCta_Origem");
    CdsCta_Operacao = fConjuntoForm(this, "CdsCta_Operacao");
    CdsMot_CancTit = fConjuntoForm(this, "CdsMot_CancTit");
    CdsOper_Financeira = fConjuntoForm(this, "CdsOper_Financeira");
    CdsTit_Cheques = fConjuntoForm(this, "CdsTit_Cheques");
    CdsBanc_Carteiras = fConjuntoForm(this, "CdsBanc_Carteiras");
    CdsBanc_Ocorrencias = fConjuntoForm(this, "CdsBanc_Ocorrencias");
    CdsTit_Cheques->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Cheques->SetProviderName(QStringLiteral("DspTit_Cheques"));
    // Applied first with the settlement, the cheque carries its command too.
    CdsTit_Cheques->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        if (QPushButton* h = Holder(); h && !Hint(h).isEmpty())
            ownerData = Hint(h);
    };
    auto* dsCheque = new DataSource(CdsTit_Cheques, this);
    auto* dsObs = new DataSource(CdsTit_ParcObs, this);
    DataSource* ds = DsTit_Parcelas;

    // The groups scroll within the window and the buttons stay below them:
    // the window fits a 1366x768 screen whatever it shows.
    auto* janela = new QVBoxLayout(this);
    auto* rolagem = MakeNamed<QScrollArea>(this, "ScrParcela");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* conteudo = MakeNamed<QWidget>(rolagem, "PnlParcela");
    rolagem->setWidget(conteudo);
    janela->addWidget(rolagem, 1);
    auto* raiz = new QVBoxLayout(conteudo);
    raiz->setContentsMargins(0, 0, 0, 0);
    LbID = MakeLabel(this, "LbID", QString());
    LbID->setVisible(false);

    auto* dados = MakeNamed<QGroupBox>(this, "GbParcela");
    dados->setTitle(QStringLiteral("Parcela"));
    auto* g = new QGridLayout(dados);
    DBEdParcela = fCampoGrade<DBEdit>(dados, g, "LbParcela", QStringLiteral("Parcela"), "DBEdParcela", ds, "Parcela", 0, 0);
    DBEdParcela->setReadOnly(true);
    SetReadOnlyLook(DBEdParcela, true);
    g->addWidget(MakeLabel(dados, "LbNro_DoctoCalc", QStringLiteral("Documento")), 0, 1);
    EdNro_DoctoCalc = MakeNamed<QLineEdit>(dados, "EdNro_DoctoCalc");
    EdNro_DoctoCalc->setReadOnly(true);
    SetReadOnlyLook(EdNro_DoctoCalc, true);
    g->addWidget(EdNro_DoctoCalc, 1, 1);
    DtpDta_Emissao = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Emissao", QStringLiteral("Emissão"), "DtpDta_Emissao", ds,
                                               "Dta_Emissao", 0, 2);
    DtpDta_Vencimento = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Vencimento", QStringLiteral("Vencimento"),
                                                  "DtpDta_Vencimento", ds, "Dta_Vencimento", 0, 3);
    DBEdVlr_Parcela = fCampoGrade<DBEdit>(dados, g, "LbVlr_Parcela", QStringLiteral("Valor Parcela"), "DBEdVlr_Parcela",
                                          ds, "Vlr_Parcela", 1, 0);
    DBEdVlr_Juros = fCampoGrade<DBEdit>(dados, g, "LbVlr_Juros", QStringLiteral("Valor Juros de Mora"), "DBEdVlr_Juros",
                                        ds, "Vlr_Juros", 1, 1);
    DBEdVlr_Multa = fCampoGrade<DBEdit>(dados, g, "LbVlr_Multa", QStringLiteral("Valor Multa"), "DBEdVlr_Multa", ds,
                                        "Vlr_Multa", 1, 2);
    DBEdVlr_TxAdm = fCampoGrade<DBEdit>(dados, g, "LbVlr_TxAdm", QStringLiteral("Taxas Administrativas"),
                                        "DBEdVlr_TxAdm", ds, "Vlr_TxAdm", 1, 3);
    DBEdVlr_Desconto = fCampoGrade<DBEdit>(dados, g, "LbVlr_Desconto", QStringLiteral("Desconto"), "DBEdVlr_Desconto",
                                           ds, "Vlr_Desconto", 2, 0);
    DBEdVlr_Liquido = fCampoGrade<DBEdit>(dados, g, "LbVlr_Liquido", QStringLiteral("Valor Líquido"), "DBEdVlr_Liquido",
                                          ds, "Vlr_Liquido", 2, 1);
    DBEdVlr_Liquido->setReadOnly(true);
    SetReadOnlyLook(DBEdVlr_Liquido, true);
    g->addWidget(MakeLabel(dados, "LbVlr_JurosAuto", QStringLiteral("Juros Mínimo")), 4, 2);
    EdVlr_JurosAuto = MakeNamed<QLineEdit>(dados, "EdVlr_JurosAuto");
    g->addWidget(EdVlr_JurosAuto, 5, 2);
    g->addWidget(MakeLabel(dados, "LbVlr_MultaAuto", QStringLiteral("Multa Mínima")), 4, 3);
    EdVlr_MultaAuto = MakeNamed<QLineEdit>(dados, "EdVlr_MultaAuto");
    g->addWidget(EdVlr_MultaAuto, 5, 3);
    for (QLineEdit* e : {EdVlr_JurosAuto, EdVlr_MultaAuto}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    PanelDiasAtrasos = MakeLabel(dados, "PanelDiasAtrasos", QStringLiteral("< 3 Dias Atrasados"));
    PanelDiasAtrasos->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    g->addWidget(PanelDiasAtrasos, 5, 4);
    PgcBanco = MakeNamed<QTabWidget>(dados, "PgcBanco");
    auto* abaBanco = MakeNamed<QWidget>(PgcBanco, "TabShtBanco");
    auto* gb = new QGridLayout(abaBanco);
    DBLkpCmbCta_Origem = listaConta(abaBanco, gb, "LbID_CtaOrigem", QStringLiteral("Conta"), "DBLkpCmbCta_Origem", ds,
                                    "ID_CtaOrigem", CdsCta_Origem, 0, 0, 2);
    DBLkpCmbBanc_Carteiras = fCampoGrade<DBLookupComboBox>(abaBanco, gb, "LbID_Carteira", QStringLiteral("Carteira"),
                                                           "DBLkpCmbBanc_Carteiras", ds, "ID_Carteira", 0, 2);
    fLigaLista(DBLkpCmbBanc_Carteiras, CdsBanc_Carteiras, "ID_Carteira", "Descricao");
    pListaEscolha(DBLkpCmbBanc_Carteiras, [this] { pCarregaCarteiras(0); });
    DBEdNosso_Numero = fCampoGrade<DBEdit>(abaBanco, gb, "LbNosso_Numero", QStringLiteral("Nosso Número"),
                                           "DBEdNosso_Numero", ds, "Nosso_Numero", 0, 3);
    DBEdNosso_Numero->setReadOnly(true);
    SetReadOnlyLook(DBEdNosso_Numero, true);
    CmbEspecieDocumento = fCampoGrade<DBIndexComboBox>(abaBanco, gb, "LbEspecieDocumento", QStringLiteral("Espécie"),
                                                       "CmbEspecieDocumento", ds, "ID_EspecieDocumento", 0, 4);
    CmbEspecieDocumento->addItems(fItensEspecieDocumento());
    CmbEspecieDocumento->SetOffset(1);
    gb->setColumnStretch(0, 2);
    gb->setColumnStretch(1, 2);
    gb->setColumnStretch(2, 3);
    gb->setColumnStretch(3, 2);
    gb->setColumnStretch(4, 3);
    PgcBanco->addTab(abaBanco, QStringLiteral("Banco"));
    auto* abaCnab = MakeNamed<QWidget>(PgcBanco, "TabShtCNAB");
    auto* gn = new QGridLayout(abaCnab);
    DBLkpCmbBanc_Ocorrencia = fCampoGrade<DBLookupComboBox>(abaCnab, gn, "LbID_BancOcorrencia",
                                                            QStringLiteral("Ocorrência Bancária"),
                                                            "DBLkpCmbBanc_Ocorrencia", ds, "ID_BancOcorrencia", 0, 0, 2);
    fLigaLista(DBLkpCmbBanc_Ocorrencia, CdsBanc_Ocorrencias, "ID_BancOcorrencia", "Descricao");
    DBLkpCmbBanc_Ocorrencia->setEnabled(false);
    EdDta_Remessa = fCampoGrade<QLineEdit>(abaCnab, gn, "LbDta_Remessa", QStringLiteral("Data Remessa"), "EdDta_Remessa",
                                           nullptr, nullptr, 0, 2);
    EdDta_Remessa->setReadOnly(true);
    SetReadOnlyLook(EdDta_Remessa, true);
    gn->setColumnStretch(1, 1);
    gn->setRowStretch(2, 1);
    PgcBanco->addTab(abaCnab, QStringLiteral("CNAB"));
    g->addWidget(PgcBanco, 6, 0, 1, 5);
    raiz->addWidget(dados);

    auto* baixa = MakeNamed<QGroupBox>(this, "GbBaixa");
    baixa->setTitle(QStringLiteral("Baixa"));
    auto* b = new QGridLayout(baixa);
    DBEdVlr_JurosBx = fCampoGrade<DBEdit>(baixa, b, "LbVlr_JurosBx", QStringLiteral("Juros de Mora Banco"),
                                          "DBEdVlr_JurosBx", ds, "Vlr_JurosBx", 0, 0);
    DBEdVlr_MultaBx = fCampoGrade<DBEdit>(baixa, b, "LbVlr_MultaBx", QStringLiteral("Multa Banco"), "DBEdVlr_MultaBx", ds,
                                          "Vlr_MultaBx", 0, 1);
    DBEdVlr_DescontoBx = fCampoGrade<DBEdit>(baixa, b, "LbVlr_DescontoBx", QStringLiteral("Desconto"),
                                             "DBEdVlr_DescontoBx", ds, "Vlr_DescontoBx", 0, 2);
    DBEdVlr_TxBancoBx = fCampoGrade<DBEdit>(baixa, b, "LbVlr_TxBancoBx", QStringLiteral("Despesas Bancárias"),
                                            "DBEdVlr_TxBancoBx", ds, "Vlr_TxBancoBx", 0, 3);
    DBEdVlr_Operacao = fCampoGrade<DBEdit>(baixa, b, "LbVlr_Operacao",
                                           bPagar ? QStringLiteral("Valor Pago") : QStringLiteral("Valor Recebido"),
                                           "DBEdVlr_Operacao", ds, "Vlr_Operacao", 1, 0);
    DBLkpCmbCta_Operacao = listaConta(baixa, b, "LbID_CtaOperacao", QStringLiteral("Conta"), "DBLkpCmbCta_Operacao", ds,
                                      "ID_CtaOperacao", CdsCta_Operacao, 1, 1, 2);
    DtpDta_Baixa = fCampoGrade<DBDataPicker>(baixa, b, "LbData_Baixa", QStringLiteral("Data Baixa"), "DtpDta_Baixa", ds,
                                             "Dta_Baixa", 1, 3);
    DBEdID_Recibo = fCampoGrade<DBEdit>(baixa, b, "LbID_Recibo", QStringLiteral("Recibo"), "DBEdID_Recibo", ds,
                                        "ID_Recibo", 2, 0);
    DBEdID_Recibo->setReadOnly(true);
    SetReadOnlyLook(DBEdID_Recibo, true);
    BtnEfet_Baixa = MakeButton(baixa, "BtnEfet_Baixa", QStringLiteral("Efetuar a Baixa"));
    BtnImpr_Boleto = MakeButton(baixa, "BtnImpr_Boleto", QStringLiteral("Emitir Boleto"));
    BtnEnv_Email = MakeButton(baixa, "BtnEnv_Email", QStringLiteral("Enviar por E-mail"));
    DBLkpCmbOper_Financeira = fCampoGrade<DBLookupComboBox>(baixa, b, "LbID_OperFinanceira", QStringLiteral("Operação Em"),
                                                            "DBLkpCmbOper_Financeira", ds, "ID_OperFinanceira", 2, 1, 2);
    fLigaLista(DBLkpCmbOper_Financeira, CdsOper_Financeira, "ID_OperFinanceira", "Descricao");
    pListaEscolha(DBLkpCmbOper_Financeira, [this] {
        pRetornaDataSetServer(CdsOper_Financeira, QStringLiteral("SELECT ID_OperFinanceira, Descricao FROM Oper_Financeira"
                                                                 " WHERE Cta_Pagar = 0 AND Status = 0 ORDER BY Descricao"));
    });
    b->addWidget(BtnEfet_Baixa, 7, 1);
    b->addWidget(BtnImpr_Boleto, 7, 2);
    b->addWidget(BtnEnv_Email, 7, 3);
    raiz->addWidget(baixa);

    auto* cheque = MakeNamed<QGroupBox>(this, "GbCheque");
    cheque->setTitle(QStringLiteral("Dados do Cheque"));
    auto* gc = new QGridLayout(cheque);
    DBEdCod_Banco = fCampoGrade<DBEdit>(cheque, gc, "LbCod_Banco", QStringLiteral("Banco"), "DBEdCod_Banco", dsCheque,
                                        "Cod_Banco", 0, 0);
    DBEdAg_Codigo = fCampoGrade<DBEdit>(cheque, gc, "LbAg_Codigo", QStringLiteral("Agência"), "DBEdAg_Codigo", dsCheque,
                                        "Ag_Codigo", 0, 1);
    DBEdAg_Digito = fCampoGrade<DBEdit>(cheque, gc, "LbAg_Digito", QStringLiteral("Dígito"), "DBEdAg_Digito", dsCheque,
                                        "Ag_Digito", 0, 2);
    DBEdCta_Numero = fCampoGrade<DBEdit>(cheque, gc, "LbCta_Numero", QStringLiteral("Conta"), "DBEdCta_Numero", dsCheque,
                                         "Cta_Numero", 0, 3);
    DBEdCta_Digito = fCampoGrade<DBEdit>(cheque, gc, "LbCta_Digito", QStringLiteral("Dígito"), "DBEdCta_Digito", dsCheque,
                                         "Cta_Digito", 0, 4);
    DBEdNro_Cheque = fCampoGrade<DBEdit>(cheque, gc, "LbNro_Cheque", QStringLiteral("Número Cheque"), "DBEdNro_Cheque",
                                         dsCheque, "Nro_Cheque", 0, 5);
    DtpDta_BomPara = fCampoGrade<DBDataPicker>(cheque, gc, "LbDta_BomPara", QStringLiteral("Bom Para"), "DtpDta_BomPara",
                                               dsCheque, "Dta_BomPara", 0, 6);
    DtpDta_Entrega = fCampoGrade<DBDataPicker>(cheque, gc, "LbDta_Entrega", QStringLiteral("Data Entrega"),
                                               "DtpDta_Entrega", dsCheque, "Dta_Entrega", 0, 7);
    if (bPagar) {
        DBEdNro_Cheque->parentWidget()->findChild<QLabel*>(QStringLiteral("LbNro_Cheque"))
            ->setText(QStringLiteral("Número do Cheque"));
        // The company's own cheque: drawn on the payment account, so the
        // bank and account boxes give way to the payee.
        for (const char* nome : {"Cod_Banco", "Ag_Codigo", "Ag_Digito", "Cta_Numero", "Cta_Digito"}) {
            for (const char* prefixo : {"Lb", "DBEd"}) {
                if (QWidget* w = cheque->findChild<QWidget*>(QString::fromLatin1(prefixo) + QString::fromLatin1(nome)))
                    w->setVisible(false);
            }
        }
        CmbTipo_Nominal = fCampoGrade<DBIndexComboBox>(cheque, gc, "LbTipo_Nominal", QStringLiteral("Tipo Nominal"),
                                                       "CmbTipo_Nominal", dsCheque, "Tipo_Nominal", 0, 0);
        CmbTipo_Nominal->addItems(fItensTipoNominal());
        DBEdNominal = fCampoGrade<DBEdit>(cheque, gc, "LbNominal", QStringLiteral("Nominal à"), "DBEdNominal", dsCheque,
                                          "Nominal", 0, 1, 4);
        DBEdNominal->setMaxLength(50);
        BtnCheque = MakeButton(cheque, "BtnCheque", QStringLiteral("Emitir o Cheque"));
        gc->addWidget(BtnCheque, 1, 8);
    }
    raiz->addWidget(cheque);

    auto* canc = MakeNamed<QGroupBox>(this, "GbCancelamento");
    canc->setTitle(QStringLiteral("Cancelamento"));
    auto* c = new QGridLayout(canc);
    DBLkpCmbMot_CancTit = fCampoGrade<DBLookupComboBox>(canc, c, "LbID_MotCancTit", QStringLiteral("Motivo"),
                                                        "DBLkpCmbMot_CancTit", ds, "ID_MotCancTit", 0, 0, 2);
    DBLkpCmbMot_CancTit->SetListDataSet(CdsMot_CancTit);
    DBLkpCmbMot_CancTit->SetKeyField(QStringLiteral("ID_MotCancTit"));
    DBLkpCmbMot_CancTit->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(DBLkpCmbMot_CancTit, [this] {
        pRetornaDataSetServer(CdsMot_CancTit, QStringLiteral("SELECT ID_MotCancTit, Descricao FROM Mot_CancTit"
                                                             " WHERE Status = 0 ORDER BY Descricao"));
    });
    LbCadMot_CancTit = fLinkTitulo(canc, "LbCadMot_CancTit", QStringLiteral("Cadastro"));
    c->addWidget(LbCadMot_CancTit, 0, 1, Qt::AlignRight);
    c->setColumnStretch(0, 3);
    c->setColumnStretch(1, 2);
    c->setColumnStretch(2, 2);
    c->addWidget(MakeLabel(canc, "LbDta_Canc", QStringLiteral("Data")), 0, 2);
    EdDta_Canc = MakeNamed<QLineEdit>(canc, "EdDta_Canc");
    EdDta_Canc->setReadOnly(true);
    SetReadOnlyLook(EdDta_Canc, true);
    c->addWidget(EdDta_Canc, 1, 2);
    BtnCanc_Parcelar = MakeButton(canc, "BtnCanc_Parcelar", QStringLiteral("Cancelar a Parcela"));
    c->addWidget(BtnCanc_Parcelar, 1, 3);
    raiz->addWidget(canc);

    auto* obs = new QHBoxLayout;
    auto* go = new QGridLayout;
    DBMemoObs = fCampoGrade<DBMemo>(this, go, "LbObs", QStringLiteral("Observação Interna"), "DBMemoObs", dsObs, "Obs", 0, 0);
    DBMemoObs_Boleto = fCampoGrade<DBMemo>(this, go, "LbObs_Boleto", QStringLiteral("Observação Impressa no Boleto Bancário"),
                                           "DBMemoObs_Boleto", dsObs, "Obs_Boleto", 0, 1);
    for (DBMemo* m : {DBMemoObs, DBMemoObs_Boleto})
        m->setMaximumHeight(70);
    obs->addLayout(go);
    raiz->addLayout(obs);

    auto* botoes = new QHBoxLayout;
    BtnImpr_Recibo = MakeButton(this, "BtnImpr_Recibo", QStringLiteral("Emitir Recibo"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnImpr_Recibo);
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    janela->addLayout(botoes);

    const auto liga = [this](QPushButton* btn, std::function<void()> f) {
        connect(btn, &QPushButton::clicked, this, [f] { Guard(f); });
    };
    liga(BtnEfet_Baixa, [this] { BtnEfet_BaixaClick(); });
    if (BtnCheque) {
        liga(BtnCheque, [this] { BtnChequeClick(); });
        connect(CmbTipo_Nominal, QOverload<int>::of(&QComboBox::activated), this,
                [this](int) { Guard([this] { pOperacao(); }); });
        connect(DBLkpCmbCta_Operacao, QOverload<int>::of(&QComboBox::activated), this,
                [this](int) { Guard([this] { pOperacao(); }); });
        // No slips, receipt, bank charges nor minimums on what the company pays.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 BtnImpr_Boleto, BtnEnv_Email, BtnImpr_Recibo, DBMemoObs_Boleto, DBEdVlr_TxBancoBx, EdVlr_JurosAuto,
                 EdVlr_MultaAuto, PanelDiasAtrasos})
            w->setVisible(false);
        DBMemoObs->setMaximumHeight(50);
        for (const char* rotulo : {"LbObs_Boleto", "LbVlr_TxBancoBx", "LbVlr_JurosAuto", "LbVlr_MultaAuto"}) {
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(rotulo)))
                l->setVisible(false);
        }
    }
    liga(BtnCanc_Parcelar, [this] { BtnCanc_ParcelarClick(); });
    liga(BtnImpr_Recibo, [this] { BtnImpr_ReciboClick(); });
    liga(BtnImpr_Boleto, [this] { BtnBoletoClick(false); });
    liga(BtnEnv_Email, [this] { BtnBoletoClick(true); });
    liga(BtnOk, [this] {
        pGravaParcela();
        done(mrOk);
    });
    liga(BtnCancelar, [this] { close(); });
    // The net value follows its parts; the days late follow the dates and accounts.
    for (DBEdit* e : {DBEdVlr_Parcela, DBEdVlr_Juros, DBEdVlr_Multa, DBEdVlr_TxAdm, DBEdVlr_Desconto}) {
        connect(e, &QLineEdit::editingFinished, this, [this] {
            Guard([this] {
                ClientDataSet* p = Parcela();
                if (!p || !p->IsEditing())
                    return;
                p->FieldByName(QStringLiteral("Vlr_Liquido"))
                    ->SetAsCurrency(fValorLiquido(fMoedaCampo(p, "Vlr_Parcela"), fMoedaCampo(p, "Vlr_Juros"),
                                                  fMoedaCampo(p, "Vlr_Multa"), fMoedaCampo(p, "Vlr_TxAdm"),
                                                  fMoedaCampo(p, "Vlr_Desconto")));
                pCalculaAtraso();
            });
        });
    }
    for (DBLookupComboBox* l : {DBLkpCmbCta_Origem, DBLkpCmbCta_Operacao})
        connect(l, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Guard([this] { pCalculaAtraso(); }); });
    connect(DBLkpCmbOper_Financeira, &QComboBox::activated, this, [this](int) { Guard([this] { pOperacao(); }); });
    connect(LbCadMot_CancTit, &QLabel::linkActivated, this, [this] { Guard([this] { LbCadMot_CancTitClick(); }); });
    // Chosen or cleared (Delete), another collecting account takes its wallet away.
    connect(DBLkpCmbCta_Origem, &QComboBox::currentIndexChanged, this, [this](int) {
        Guard([this] { pContaOrigemAlterada(); });
    });
    connect(DBLkpCmbCta_Origem, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Guard([this] { pContaOrigemAlterada(); });
    });
    connect(PgcBanco, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            Guard([this] { pAbaCnab(); });
    });
    connect(DtpDta_Baixa, &QDateEdit::dateChanged, this, [this](const QDate&) { Guard([this] { pCalculaAtraso(); }); });
    resize(900, qMin(conteudo->sizeHint().height() + 60, kMaxFormHeight));
}

ClientDataSet* TFrmCta_ReceberParc::Parcela() const
{
    return DsTit_Parcelas->DataSet();
}

QDate TFrmCta_ReceberParc::DataTrabalho() const
{
    return QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy"));
}

QPushButton* TFrmCta_ReceberParc::Holder() const
{
    QWidget* pai = parentWidget();
    if (!pai)
        return nullptr;
    for (const char* nome : {"BtnInTit_Parcelas", "BtnInCta_Receber", "BtnInCta_Pagar", "BtnInMov_Financeiro"}) {
        if (auto* b = pai->findChild<QPushButton*>(QString::fromLatin1(nome)))
            return b;
    }
    return nullptr;
}

void TFrmCta_ReceberParc::FormShow()
{
    ClientDataSet* p = Parcela();
    if (!p)
        Abort();
    if (!p->IsEditing()) {
        SetTag(this, 1);
        if (fInteiroCampo(p, "Status") == 1)
            SetCaption(m_bPagar ? QStringLiteral("Vemo® q5 - Contas Pagas - Parcela")
                                : QStringLiteral("Vemo® q5 - Contas Recebidas - Parcela"));
    } else {
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    pFormatoValores(p);
    const Field* docto = p->FindField(QStringLiteral("Nro_DoctoCalc"));
    EdNro_DoctoCalc->setText(docto ? docto->DisplayText() : QString());
    const QDate canc = fDataCampo(p, "Dta_Canc");
    EdDta_Canc->setText(canc.isValid() ? canc.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // Before the accounts' list: loading it is no change of account.
    m_iCtaOrigem = fInteiroCampo(p, "ID_CtaOrigem");
    carregaContas(CdsCta_Origem, qMax(-1, fInteiroCampo(p, "ID_CtaOrigem", -1)));
    carregaContas(CdsCta_Operacao, qMax(-1, fInteiroCampo(p, "ID_CtaOperacao", -1)));
    pCarregaCarteiras(fInteiroCampo(p, "ID_Carteira") > 0 ? fInteiroCampo(p, "ID_Carteira") : -1);
    m_bCnab = false;
    if (PgcBanco->currentIndex() == 1)
        pAbaCnab();
    pRetornaDataSetServer(CdsMot_CancTit, QStringLiteral("SELECT ID_MotCancTit, Descricao FROM Mot_CancTit"
                                                         " WHERE ID_MotCancTit = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(p, "ID_MotCancTit", -1)}});
    CdsTit_ParcObs->Close();
    if (CdsTit_ParcObs->params().count() == 0)
        CdsTit_ParcObs->FetchParams();
    CdsTit_ParcObs->params()[0].value = fInteiroCampo(p, "ID_Titulo", -1);
    CdsTit_ParcObs->params()[1].value = fInteiroCampo(p, "Parcela", -1);
    CdsTit_ParcObs->Open();
    pRetornaDataSetServer(CdsOper_Financeira, QStringLiteral("SELECT ID_OperFinanceira, Descricao FROM Oper_Financeira"
                                                             " WHERE ID_OperFinanceira = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(p, "ID_OperFinanceira", -1)}});
    CdsTit_Cheques->Close();
    pOperacao();
    pCalculaAtraso();
}

void TFrmCta_ReceberParc::pCarregaCarteiras(int iCarteira)
{
    QString sql = QStringLiteral("SELECT ID_Carteira, Cod_Carteira || ' ' || Descricao AS Descricao, Impr_Boleto"
                                 " FROM Banc_Carteiras");
    if (m_iCtaOrigem <= 0 || iCarteira < 0) {
        if (iCarteira == 0)
            return;  // no list of wallets before the account is chosen
        pRetornaDataSetServer(CdsBanc_Carteiras, sql + QStringLiteral(" WHERE ID_Carteira = -1"));
        return;
    }
    sql += QStringLiteral(" WHERE Cod_Banco = (SELECT Cod_Banco FROM Cta_Bancarias WHERE ID_CtaBancaria = :C)");
    if (iCarteira > 0)
        pRetornaDataSetServer(CdsBanc_Carteiras, sql + QStringLiteral(" AND ID_Carteira = :ID"),
                              {{QStringLiteral("C"), m_iCtaOrigem}, {QStringLiteral("ID"), iCarteira}});
    else
        pRetornaDataSetServer(CdsBanc_Carteiras, sql + QStringLiteral(" ORDER BY Descricao"),
                              {{QStringLiteral("C"), m_iCtaOrigem}});
}

void TFrmCta_ReceberParc::pContaOrigemAlterada()
{
    ClientDataSet* p = Parcela();
    if (!p || !p->Active())
        return;
    const int conta = fInteiroCampo(p, "ID_CtaOrigem");
    if (conta == m_iCtaOrigem)
        return;
    m_iCtaOrigem = conta;
    if (!fValorCampo(p, "ID_Carteira").isNull()) {
        if (!p->IsEditing())
            p->Edit();
        p->FieldByName(QStringLiteral("ID_Carteira"))->Clear();
    }
    pCarregaCarteiras(-1);
    pCalculaAtraso();
}

void TFrmCta_ReceberParc::pAbaCnab()
{
    if (m_bCnab)
        return;
    m_bCnab = true;
    ClientDataSet* p = Parcela();
    const int ocorrencia = fInteiroCampo(p, "ID_BancOcorrencia");
    const QString sql = QStringLiteral("SELECT ID_BancOcorrencia, Cod_Ocorrencia || ' ' || Descricao AS Descricao"
                                       " FROM Banc_Ocorrencias");
    if (fInteiroCampo(p, "ID_CtaOrigem") > 0 && ocorrencia > 0)
        pRetornaDataSetServer(CdsBanc_Ocorrencias,
                              sql + QStringLiteral(" WHERE Cod_Banco = (SELECT Cod_Banco FROM Cta_Bancarias"
                                                   " WHERE ID_CtaBancaria = :C) AND ID_BancOcorrencia = :ID"),
                              {{QStringLiteral("C"), fInteiroCampo(p, "ID_CtaOrigem")}, {QStringLiteral("ID"), ocorrencia}});
    else
        pRetornaDataSetServer(CdsBanc_Ocorrencias, sql + QStringLiteral(" WHERE ID_BancOcorrencia = -1"));
    const QDate remessa = fDataCampo(p, "Dta_Remessa");
    EdDta_Remessa->setText(remessa.isValid() ? remessa.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TFrmCta_ReceberParc::LbCadMot_CancTitClick()
{
    pCadastroDaLista(137, DM1->CdsMot_CancTit, {}, QStringLiteral("Motivos de Cancelamento de Títulos"), "ID_MotCancTit",
                     DBLkpCmbMot_CancTit, CdsMot_CancTit,
                     QStringLiteral("SELECT ID_MotCancTit, Descricao FROM Mot_CancTit WHERE ID_MotCancTit = :ID"));
}

void TFrmCta_ReceberParc::pOperacao()
{
    ClientDataSet* p = Parcela();
    if (fInteiroCampo(p, "ID_OperFinanceira") == 3 && !CdsTit_Cheques->Active()) {
        if (CdsTit_Cheques->params().count() == 0)
            CdsTit_Cheques->FetchParams();
        CdsTit_Cheques->params()[0].value = fInteiroCampo(p, "ID_Titulo", -1);
        CdsTit_Cheques->params()[1].value = fInteiroCampo(p, "Parcela", -1);
        CdsTit_Cheques->Open();
        if (CdsTit_Cheques->IsEmpty()) {
            CdsTit_Cheques->Append();
            CdsTit_Cheques->FieldByName(QStringLiteral("ID_Cheque"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Cheque")));
            CdsTit_Cheques->FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(fInteiroCampo(p, "ID_Titulo"));
            CdsTit_Cheques->FieldByName(QStringLiteral("Parcela"))->SetAsInteger(fInteiroCampo(p, "Parcela"));
            CdsTit_Cheques->FieldByName(QStringLiteral("Tipo_Nominal"))->SetAsInteger(1);
            // A cheque the company writes is issued by its button; one received is there already.
            CdsTit_Cheques->FieldByName(QStringLiteral("Status"))->SetAsInteger(m_bPagar ? 0 : 1);
        }
    }
    if (m_bPagar) {
        const bool cheque = CdsTit_Cheques->Active() && fInteiroCampo(p, "ID_OperFinanceira") == kOperacaoCheque;
        const ControlesCheque c = fControlesCheque(
            fInteiroCampo(p, "ID_OperFinanceira"), fInteiroCampo(p, "Status"),
            cheque ? fInteiroCampo(CdsTit_Cheques, "Status") : 0, imprChequeConta(fInteiroCampo(p, "ID_CtaOperacao")),
            cheque ? fInteiroCampo(CdsTit_Cheques, "Tipo_Nominal", 1) : 1, fRecurso(0));
        CmbTipo_Nominal->setEnabled(c.bTipoNominal);
        DtpDta_BomPara->setEnabled(c.bTipoNominal);
        for (DBEdit* e : {DBEdCod_Banco, DBEdAg_Codigo, DBEdAg_Digito, DBEdCta_Numero, DBEdCta_Digito})
            pHabDBEdit(e, c.bTipoNominal);
        pHabDBEdit(DBEdNro_Cheque, c.bNumero);
        pHabDBEdit(DBEdNominal, c.bNominal);
        DBLkpCmbOper_Financeira->setEnabled(c.bParcelaEditavel);
        BtnCheque->setEnabled(c.bBotao);
        BtnCheque->setText(c.sBotao);
        DtpDta_Entrega->setEnabled(c.bBotao);
        pHabControles();
        return;
    }
    const bool cheque = CdsTit_Cheques->Active() && fInteiroCampo(p, "ID_OperFinanceira") == 3;
    const bool editavel = cheque
                          && fChequeEditavel(3, fInteiroCampo(p, "Status"),
                                             fRecurso(1));
    for (DBEdit* e : {DBEdCod_Banco, DBEdAg_Codigo, DBEdAg_Digito, DBEdCta_Numero, DBEdCta_Digito, DBEdNro_Cheque})
        pHabDBEdit(e, editavel);
    for (DBDataPicker* d : {DtpDta_BomPara, DtpDta_Entrega})
        d->setEnabled(editavel);
    pHabControles();
}

void TFrmCta_ReceberParc::pCalculaAtraso()
{
    ClientDataSet* p = Parcela();
    if (!p || !p->Active() || m_bPagar)
        return;
    const int operacao = fInteiroCampo(p, "ID_CtaOperacao");
    const Atraso a = fCalculaAtraso(fInteiroCampo(p, "Status"), fDataCampo(p, "Dta_Vencimento"), fDataCampo(p, "Dta_Baixa"),
                                    DataTrabalho(), fMoedaCampo(p, "Vlr_Parcela"), fMoedaCampo(p, "Vlr_TxAdm"),
                                    taxasConta(operacao > 0 ? operacao : fInteiroCampo(p, "ID_CtaOrigem")));
    PanelDiasAtrasos->setText(a.sPainel);
    SetTag(PanelDiasAtrasos, a.iDias);
    SetHint(EdVlr_JurosAuto, a.vJuros.toFixed(2));
    SetHint(EdVlr_MultaAuto, a.vMulta.toFixed(2));
    EdVlr_JurosAuto->setText(fTextoMoeda(a.vJuros));
    EdVlr_MultaAuto->setText(fTextoMoeda(a.vMulta));
    for (QWidget* w : {static_cast<QWidget*>(PanelDiasAtrasos), static_cast<QWidget*>(EdVlr_JurosAuto),
                       static_cast<QWidget*>(EdVlr_MultaAuto)})
        w->setVisible(a.bVisivel);
}

void TFrmCta_ReceberParc::pHabControles()
{
    ClientDataSet* p = Parcela();
    const int status = fInteiroCampo(p, "Status");
    // A payable's instalment whose cheque is issued waits for the cheque's cancellation.
    const bool editavel = status == 0
                          && !(m_bPagar && fInteiroCampo(p, "ID_OperFinanceira") == kOperacaoCheque
                               && CdsTit_Cheques->Active() && fInteiroCampo(CdsTit_Cheques, "Status") == 1);
    for (DBEdit* e : {DBEdVlr_Parcela, DBEdVlr_Juros, DBEdVlr_Multa, DBEdVlr_TxAdm, DBEdVlr_Desconto, DBEdVlr_JurosBx,
                      DBEdVlr_MultaBx, DBEdVlr_DescontoBx, DBEdVlr_Operacao, DBEdVlr_TxBancoBx})
        pHabDBEdit(e, editavel);
    for (QWidget* w : {static_cast<QWidget*>(DtpDta_Emissao), static_cast<QWidget*>(DtpDta_Vencimento),
                       static_cast<QWidget*>(DBLkpCmbCta_Origem), static_cast<QWidget*>(DBLkpCmbBanc_Carteiras),
                       static_cast<QWidget*>(CmbEspecieDocumento),
                       static_cast<QWidget*>(DBLkpCmbCta_Operacao), static_cast<QWidget*>(DtpDta_Baixa)})
        w->setEnabled(editavel);
    if (status != 0) {
        BtnEfet_Baixa->setText(QStringLiteral("Estornar"));
        BtnEfet_Baixa->setEnabled(status < 2 && fRecurso(2));
    } else {
        BtnEfet_Baixa->setText(QStringLiteral("Efetuar a Baixa"));
        BtnEfet_Baixa->setEnabled(fRecurso(1));
    }
    DtpDta_Baixa->setEnabled(status == 0);
    const bool cancela = status == 0 && fRecurso(3);
    BtnCanc_Parcelar->setEnabled(cancela);
    DBLkpCmbMot_CancTit->setEnabled(cancela);
    LbCadMot_CancTit->setEnabled(cancela);
    BtnImpr_Boleto->setEnabled(!m_bPagar && fInteiroCampo(p, "Situacao") > 0);
    BtnEnv_Email->setEnabled(BtnImpr_Boleto->isEnabled());
}

void TFrmCta_ReceberParc::pNormalizaValores()
{
    ClientDataSet* p = Parcela();
    for (const char* campo : {"Vlr_Juros", "Vlr_Multa", "Vlr_TxAdm", "Vlr_Desconto", "Vlr_TxBancoBx", "Vlr_JurosBx",
                              "Vlr_MultaBx", "Vlr_DescontoBx", "Vlr_Operacao"}) {
        if (Field* f = p->FindField(QString::fromLatin1(campo)); f && f->IsNull())
            f->SetAsCurrency(Currency());
    }
    p->FieldByName(QStringLiteral("Vlr_Liquido"))
        ->SetAsCurrency(fValorLiquido(fMoedaCampo(p, "Vlr_Parcela"), fMoedaCampo(p, "Vlr_Juros"), fMoedaCampo(p, "Vlr_Multa"),
                                      fMoedaCampo(p, "Vlr_TxAdm"), fMoedaCampo(p, "Vlr_Desconto")));
}

void TFrmCta_ReceberParc::pGravaParcela(bool bAplica)
{
    ClientDataSet* p = Parcela();
    if (p->IsEditing()) {
        const struct {
            QWidget* foco;
            bool falta;
            const char* mensagem;
        } checagens[] = {
            {DtpDta_Vencimento, !fDataCampo(p, "Dta_Vencimento").isValid(),
             "É obrigatório o preenchimento da data de vencimento."},
            {DtpDta_Emissao, !fDataCampo(p, "Dta_Emissao").isValid(), "É obrigatório o preenchimento da data de emissão."},
            {DBEdVlr_Parcela, fMoedaCampo(p, "Vlr_Parcela") <= Currency(), "É obrigatório o preenchimento do valor da parcela."},
            {DBLkpCmbCta_Origem, fInteiroCampo(p, "ID_CtaOrigem") <= 0, "É obrigatório o preenchimento da conta."},
        };
        for (const auto& c : checagens) {
            if (c.falta) {
                c.foco->setFocus();
                MsgBoxAbort(QString::fromUtf8(c.mensagem));
            }
        }
        pNormalizaValores();
        p->Post();
    }
    if (CdsTit_ParcObs->Active() && CdsTit_ParcObs->IsEditing()) {
        CdsTit_ParcObs->FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(fInteiroCampo(p, "ID_Titulo"));
        CdsTit_ParcObs->FieldByName(QStringLiteral("Parcela"))->SetAsInteger(fInteiroCampo(p, "Parcela"));
        CdsTit_ParcObs->Post();
    }
    if (!bAplica)
        return;
    pAplicaComComando(QString());
    SetTag(this, 1);
}

void TFrmCta_ReceberParc::pAplicaComComando(const QString& sComando)
{
    QPushButton* holder = Holder();
    if (holder)
        SetHint(holder, sComando);
    const auto esvazia = qScopeGuard([holder] {
        if (holder)
            SetHint(holder, QString());
    });
    // The instalment and its observation go in one server transaction, with
    // the settlement or reversal of the command: a refused one keeps neither.
    // The cheque first: the settlement checks it in the same transaction.
    if (CdsTit_Cheques->Active() && CdsTit_Cheques->IsEditing())
        CdsTit_Cheques->Post();
    // A payable paid otherwise than by cheque keeps no cheque that was never issued.
    if (m_bPagar && CdsTit_Cheques->Active() && !CdsTit_Cheques->IsEmpty()
        && fInteiroCampo(Parcela(), "ID_OperFinanceira") != kOperacaoCheque && fInteiroCampo(CdsTit_Cheques, "Status") == 0)
        CdsTit_Cheques->Delete();
    // A new instalment takes its number on the server: it is saved first, and
    // its observation and cheque then name the number it was stored under.
    if (Parcela()->UpdateStatus() == RowState::Inserted) {
        pAplicaJuntos({Parcela()});
        pParcelaGravada();
    }
    QList<ClientDataSet*> conjuntos;
    if (CdsTit_Cheques->Active())
        conjuntos << CdsTit_Cheques;
    conjuntos << Parcela();
    if (CdsTit_ParcObs->Active())
        conjuntos << CdsTit_ParcObs;
    pAplicaJuntos(conjuntos);
}

void TFrmCta_ReceberParc::pParcelaGravada()
{
    const int parcela = fInteiroCampo(Parcela(), "Parcela");
    for (ClientDataSet* c : {CdsTit_ParcObs, CdsTit_Cheques}) {
        if (!c->Active())
            continue;
        if (Param* p = c->params().FindParam(QStringLiteral("Parcela")))
            p->value = parcela;
        // Its one row, being typed or posted.
        if ((c->IsEmpty() && !c->IsEditing()) || fInteiroCampo(c, "Parcela") == parcela)
            continue;
        const bool editando = c->IsEditing();
        if (!editando)
            c->Edit();
        c->FieldByName(QStringLiteral("Parcela"))->SetAsInteger(parcela);
        if (!editando)
            c->Post();
    }
}

void TFrmCta_ReceberParc::BtnEfet_BaixaClick()
{
    ClientDataSet* p = Parcela();
    // What was typed goes with the settlement or reversal, not before it.
    pGravaParcela(false);
    const int status = fInteiroCampo(p, "Status");
    if (status == 0) {
        BaixaDigitada d;
        d.iID_CtaOperacao = fInteiroCampo(p, "ID_CtaOperacao");
        d.vJuros = fMoedaCampo(p, "Vlr_Juros");
        d.vMulta = fMoedaCampo(p, "Vlr_Multa");
        d.vJurosMinimo = Currency::parse(Hint(EdVlr_JurosAuto)).value_or(Currency());
        d.vMultaMinima = Currency::parse(Hint(EdVlr_MultaAuto)).value_or(Currency());
        d.vOperacao = fMoedaCampo(p, "Vlr_Operacao");
        d.dBaixa = fDataCampo(p, "Dta_Baixa");
        d.dEmissao = fDataCampo(p, "Dta_Emissao");
        d.dTrabalho = DataTrabalho();
        d.bCheque = fInteiroCampo(p, "ID_OperFinanceira") == 3;
        d.iStatusCheque = CdsTit_Cheques->Active() ? fInteiroCampo(CdsTit_Cheques, "Status") : 0;
        d.bPagar = m_bPagar;
        if (const std::optional<RecusaBaixa> r = fValidaBaixa(d)) {
            QWidget* foco = r->campo == CampoBaixa::Conta           ? static_cast<QWidget*>(DBLkpCmbCta_Operacao)
                            : r->campo == CampoBaixa::Juros         ? static_cast<QWidget*>(DBEdVlr_Juros)
                            : r->campo == CampoBaixa::Multa         ? static_cast<QWidget*>(DBEdVlr_Multa)
                            : r->campo == CampoBaixa::ValorRecebido ? static_cast<QWidget*>(DBEdVlr_Operacao)
                                                                    : static_cast<QWidget*>(DtpDta_Baixa);
            foco->setFocus();
            MsgBoxAbort(r->sMensagem);
        }
        const Currency liquido = fMoedaCampo(p, "Vlr_Liquido");
        if (!Confirma(fPerguntaBaixa(d.vOperacao, m_bPagar ? Currency() : fMoedaCampo(p, "Vlr_TxBancoBx"),
                                     fMoedaCampo(p, "Vlr_DescontoBx"), liquido, m_bPagar)))
            Abort();
        BaixaParcela b;
        b.iID_Titulo = fInteiroCampo(p, "ID_Titulo");
        b.iParcela = fInteiroCampo(p, "Parcela");
        b.iID_CtaOperacao = d.iID_CtaOperacao;
        if (const int carteira = fInteiroCampo(p, "ID_Carteira"); carteira > 0)
            b.iID_Carteira = carteira;
        if (const int especie = fInteiroCampo(p, "ID_EspecieDocumento"); especie > 0)
            b.iID_EspecieDocumento = especie;
        b.vLiquido = liquido;
        b.vDescontoBx = fMoedaCampo(p, "Vlr_DescontoBx");
        b.vOperacao = d.vOperacao;
        b.dBaixa = d.dBaixa;
        b.iID_Usuario = fIdUsuarioLogado();
        b.bPagar = m_bPagar;
        if (d.bCheque && CdsTit_Cheques->Active())
            b.iID_Cheque = fInteiroCampo(CdsTit_Cheques, "ID_Cheque");
        p->Edit();
        p->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        p->FieldByName(QStringLiteral("ID_Usu_Baixa"))->SetAsInteger(b.iID_Usuario);
        p->Post();
        pAplicaComComando(fComandoBaixa(b));
        if (QPushButton* h = Holder())
            SetTag(h, 2);
        done(mrOk);
        return;
    }
    if (!Confirma(QStringLiteral("Deseja realmente estornar esta parcela?")))
        Abort();
    const int conta = fInteiroCampo(p, "ID_CtaOperacao");
    const Currency valor = fMoedaCampo(p, "Vlr_Operacao");
    const QDate data = fDataCampo(p, "Dta_Baixa");
    // The cheque that paid it goes with the reversal, on either side.
    std::optional<int> cheque;
    if (fInteiroCampo(p, "ID_OperFinanceira") == kOperacaoCheque && CdsTit_Cheques->Active() && !CdsTit_Cheques->IsEmpty())
        cheque = fInteiroCampo(CdsTit_Cheques, "ID_Cheque");
    p->Edit();
    p->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    p->FieldByName(QStringLiteral("ID_CtaOperacao"))->Clear();
    p->FieldByName(QStringLiteral("Dta_Baixa"))->Clear();
    p->FieldByName(QStringLiteral("Vlr_Operacao"))->SetAsCurrency(Currency());
    p->Post();
    pAplicaComComando(fComandoEstorno(fInteiroCampo(p, "ID_Titulo"), fInteiroCampo(p, "Parcela"), conta, valor, data,
                                      cheque, m_bPagar));
    // Opened from a list of the module, or on the received view: the form
    // closes; on the open view it stays, ready to settle again.
    const bool fecha = Tag(DsTit_Parcelas) != 0 || bVistaRecebidas;
    if (QPushButton* h = Holder())
        SetTag(h, !fecha && h->objectName() == QStringLiteral("BtnInTit_Parcelas") ? 1 : 2);
    if (fecha) {
        done(mrOk);
        return;
    }
    pOperacao();
    pCalculaAtraso();
}

void TFrmCta_ReceberParc::BtnCanc_ParcelarClick()
{
    ClientDataSet* p = Parcela();
    if (fInteiroCampo(p, "ID_MotCancTit") <= 0) {
        DBLkpCmbMot_CancTit->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento o motivo do cancelamento."));
    }
    // A payable's cheque handed over would stay issued for good: it is
    // cancelled first.
    if (m_bPagar && CdsTit_Cheques->Active() && !CdsTit_Cheques->IsEmpty()
        && fInteiroCampo(CdsTit_Cheques, "Status") != 0)
        MsgBoxAbort(rules::fMsgChequeEmitidoCancelamento(fInteiroCampo(p, "Parcela"), fInteiroCampo(p, "ID_Titulo"),
                                                         fValorCampo(CdsTit_Cheques, "Nro_Cheque").toString()));
    if (!Confirma(QStringLiteral("Deseja realmente cancelar esta parcela?")))
        Abort();
    if (!p->IsEditing())
        p->Edit();
    p->FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
    p->FieldByName(QStringLiteral("Dta_Canc"))->SetValue(DataTrabalho());
    p->FieldByName(QStringLiteral("ID_Usu_Canc"))->SetAsInteger(fIdUsuarioLogado());
    pNormalizaValores();
    p->Post();
    pAplicaComComando(QString());
    EdDta_Canc->setText(DataTrabalho().toString(QStringLiteral("dd/MM/yyyy")));
    if (QPushButton* h = Holder())
        SetTag(h, qMax(Tag(h), 1));
    pHabControles();
}

void TFrmCta_ReceberParc::BtnChequeClick()
{
    ClientDataSet* p = Parcela();
    if (p->IsEditing())
        pGravaParcela();
    ClientDataSet* ch = CdsTit_Cheques;
    if (!ch->Active())
        Abort();
    if (ch->IsEditing())
        ch->Post();
    if (ch->IsEmpty())
        Abort();
    const int conta = fInteiroCampo(p, "ID_CtaOperacao");
    const int impr = imprChequeConta(conta);
    if (fInteiroCampo(ch, "Status") == 1) {
        if (!Confirma(QStringLiteral("Deseja realmente cancelar o cheque?")))
            Abort();
        ch->Edit();
        ch->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        if (impr == 0)
            ch->FieldByName(QStringLiteral("Nro_Cheque"))->Clear();
    } else {
        ChequeDigitado c;
        c.iID_CtaOperacao = conta;
        c.vOperacao = fMoedaCampo(p, "Vlr_Operacao");
        c.vDescontoBx = fMoedaCampo(p, "Vlr_DescontoBx");
        c.vLiquido = fMoedaCampo(p, "Vlr_Liquido");
        c.iImpr_Cheque = impr;
        c.iNro_Cheque = fInteiroCampo(ch, "Nro_Cheque");
        c.iTipo_Nominal = fInteiroCampo(ch, "Tipo_Nominal", 1);
        c.sNominal = DBEdNominal->text();
        if (const std::optional<RecusaCheque> r = fValidaEmissaoCheque(c)) {
            QWidget* foco = r->campo == CampoCheque::Conta       ? static_cast<QWidget*>(DBLkpCmbCta_Operacao)
                            : r->campo == CampoCheque::ValorPago ? static_cast<QWidget*>(DBEdVlr_Operacao)
                            : r->campo == CampoCheque::Numero    ? static_cast<QWidget*>(DBEdNro_Cheque)
                                                                 : static_cast<QWidget*>(DBEdNominal);
            foco->setFocus();
            MsgBoxAbort(r->sMensagem);
        }
        if (!Confirma(fPerguntaCheque(c.vOperacao, c.vDescontoBx, c.vLiquido)))
            Abort();
        int numero = c.iNro_Cheque;
        if (impr == 0) {
            // Without its number the cheque is not issued: it stays as it was.
            numero = TDMFinanceiroClient(DM1->SQLConn).fProx_Cheque(conta);
            if (numero <= 0)
                MsgBoxAbort(fMsgSemNumeroCheque());
        }
        ch->Edit();
        ch->FieldByName(QStringLiteral("Nro_Cheque"))->SetAsInteger(numero);
        ch->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ch->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIdUsuarioLogado());
    }
    ch->Post();
    pAplicaComComando(QString());
    SetTag(this, 1);
    if (QPushButton* h = Holder())
        SetTag(h, qMax(Tag(h), 1));
    pOperacao();
}

void TFrmCta_ReceberParc::BtnImpr_ReciboClick()
{
    ClientDataSet* p = Parcela();
    if (p->IsEditing())
        pGravaParcela();
    pExecutaPacote(QStringLiteral("rpt_payment_receipt.bpl"), QStringLiteral("TQRFrm_ReciboPagamento"),
                   QStringLiteral("QuickRep1"),
                   QStringLiteral("%1;%2;").arg(fInteiroCampo(p, "ID_Titulo")).arg(fInteiroCampo(p, "Parcela")),
                   mpPreparaPreview, 0);
}

void TFrmCta_ReceberParc::BtnBoletoClick(bool bEmail)
{
    ClientDataSet* p = Parcela();
    if (p->IsEditing())
        pGravaParcela();
    const int carteira = fInteiroCampo(p, "ID_Carteira");
    if (carteira > 0
        && fRetornaCampo(QStringLiteral("SELECT Impr_Boleto FROM Banc_Carteiras WHERE ID_Carteira = :ID"),
                         QStringLiteral("Impr_Boleto"), {{QStringLiteral("ID"), carteira}})
               == QStringLiteral("1"))
        MsgBoxAbort(QStringLiteral("Emissão do boleto bancário é feita pelo próprio banco."));
    // The slip's rows take the bank reference on the server, once: a slip
    // needs one, without it nothing goes on; the form then shows it.
    Params filtro;
    filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, fEmpresaLogada());
    filtro.add(QStringLiteral("ID_Titulo"), FieldType::Integer, fInteiroCampo(p, "ID_Titulo"));
    filtro.add(QStringLiteral("Parcela"), FieldType::Integer, fInteiroCampo(p, "Parcela"));
    const DataPacket linha = TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(filtro, 9).decode();
    const int cNosso = linha.fieldIndex(QStringLiteral("Nosso_Numero"));
    const qint64 numero = linha.rows.empty() || cNosso < 0 ? 0 : linha.rows.front().value(cNosso).toLongLong();
    if (numero < 1)
        MsgBoxAbort(QStringLiteral("O sistema não conseguiu gerar o próximo nosso número. Para mais informação,"
                                   " consulte o Suporte Técnico."));
    pMostraNossoNumero(numero);
    pExecutaPacoteBoleto(QStringLiteral("rpt_bank_slip.bpl"), QStringLiteral("TFrmPrinc_Boleto"),
                         QStringLiteral("%1;%2;%3;")
                             .arg(fEmpresaLogada())
                             .arg(fInteiroCampo(p, "ID_Titulo"))
                             .arg(fInteiroCampo(p, "Parcela")),
                         bEmail ? 2 : 0);
}

void TFrmCta_ReceberParc::pMostraNossoNumero(qint64 nNumero)
{
    ClientDataSet* p = Parcela();
    if (!p || p->ChangeCount() > 0 || p->IsEditing() || fValorCampo(p, "Nosso_Numero").toLongLong() == nNumero)
        return;
    p->Edit();
    p->FieldByName(QStringLiteral("Nosso_Numero"))->SetValue(nNumero);
    p->Post();
    p->MergeChangeLog();
}

bool TFrmCta_ReceberParc::FormCloseQuery()
{
    ClientDataSet* p = Parcela();
    return (!p || fVerificaAlteracoes(p, false)) && fVerificaAlteracoes(CdsTit_ParcObs, false);
}

void TFrmCta_ReceberParc::FormClose()
{
    if (ClientDataSet* p = Parcela()) {
        if (p->IsEditing())
            p->Cancel();
        if (p->ChangeCount() > 0)
            p->CancelUpdates();
    }
    CdsTit_ParcObs->Close();
    CdsTit_Cheques->Close();
    for (ClientDataSet* c : {CdsCta_Origem, CdsCta_Operacao, CdsMot_CancTit, CdsBanc_Carteiras, CdsBanc_Ocorrencias})
        c->Close();
}

} // namespace vemo

#include "moc_UCta_ReceberParc.cpp"
