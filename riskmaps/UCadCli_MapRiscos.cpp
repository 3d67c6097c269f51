#include "UCadCli_MapRiscos.h"

#include "UMapaRiscosRegras.h"

#include "clients/UCadClientes.h"
#include "clients/UCodigoCatalogo.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

const QString kPerguntaSalvar = QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?");

QVariant valor(const ClientDataSet* ds, const char* campo)
{
    if (!ds || !ds->Active())
        return {};
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

int inteiro(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    const QVariant v = valor(ds, campo);
    return v.isNull() ? padrao : v.toInt();
}

QString id(const QVariant& v)
{
    return v.isNull() || v.toInt() < 1 ? QStringLiteral("-1") : QString::number(v.toInt());
}

// A read-only edit of the form (texts the form writes).
QLineEdit* fTexto(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void pAbreComID(ClientDataSet* Cds, int iID)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("ID_MapRisco")).value = iID > 0 ? iID : -1;
    Cds->Open();
}

// The texts of a programme's title by the kind of survey.
QString fTipoLevantamento(int iTipo)
{
    switch (iTipo) {
    case 1:
        return QStringLiteral("Renovação");
    case 2:
        return QStringLiteral("Revisão");
    default:
        return QStringLiteral("Implantação");
    }
}

} // namespace

TFrmCadCli_MapRiscos::TFrmCadCli_MapRiscos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_MapRiscos"));
    SetCaption(QStringLiteral("Mapeamento de Riscos"));
    DsCli_MapRiscos = new DataSource(this);
    DsCli_MapRiscos->setObjectName(QStringLiteral("DsCli_MapRiscos"));
    CdsCli_MRAd = new ClientDataSet(this);
    CdsCli_MRAd->setObjectName(QStringLiteral("CdsCli_MRAd"));
    CdsCli_MRAd->SetProviderName(QStringLiteral("DspCli_MRAd"));
    CdsCli_MRAd->SetRemoteServer(DM1->DMClientes);
    DsCli_MRAd = new DataSource(this);
    DsCli_MRAd->SetDataSet(CdsCli_MRAd);

    // The map's id, its site, the provider company and the kind of survey.
    auto* topo = MakeNamed<QWidget>(this, "PanelTopo");
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(10, 8, 10, 4);
    g->setVerticalSpacing(2);
    LbID = MakeLabel(topo, "LbID", QStringLiteral("ID"));
    EdID_MapRisco = fTexto(topo, "EdID_MapRisco");
    EdID_MapRisco->setMaximumWidth(90);
    g->addWidget(LbID, 0, 0);
    g->addWidget(EdID_MapRisco, 1, 0);
    g->addWidget(MakeLabel(topo, "LbLocalLevantamento", QStringLiteral("Estabelecimento")), 0, 1);
    EdLocalLevantamento = fTexto(topo, "EdLocalLevantamento");
    g->addWidget(EdLocalLevantamento, 1, 1);
    LbID_Empresa = MakeLabel(topo, "LbID_Empresa", QStringLiteral("Empresa Prestadora"));
    g->addWidget(LbID_Empresa, 0, 2);
    DBLkpCmbEmpresa = fLookup(topo, "DBLkpCmbEmpresa", "ID_Empresa", "ID_Pessoa", [] {
        return QStringLiteral("SELECT E.ID_Pessoa,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT E.ID_Pessoa,E.Nome FROM Pessoas E WHERE E.ID_Pessoa = "), false);
    g->addWidget(DBLkpCmbEmpresa, 1, 2);
    g->addWidget(MakeLabel(topo, "LbtpLevFatRiscos", QStringLiteral("Levantamento dos Fatores de Riscos")), 0, 3);
    CmbtpLevFatRiscos = MakeNamed<DBIndexComboBox>(topo, "CmbtpLevFatRiscos");
    CmbtpLevFatRiscos->addItems(
        {QStringLiteral("Ambiente de Trabalho e Cargos"), QStringLiteral("Grupo Homogêneo de Exposição")});
    CmbtpLevFatRiscos->setDataSource(DsCli_MapRiscos);
    CmbtpLevFatRiscos->setDataField(QStringLiteral("tpLevFatRiscos"));
    g->addWidget(CmbtpLevFatRiscos, 1, 3);
    g->addWidget(MakeLabel(topo, "LbnrRevisao", QStringLiteral("Revisão")), 0, 4);
    EdnrRevisao = fTexto(topo, "EdnrRevisao");
    EdnrRevisao->setMaximumWidth(60);
    g->addWidget(EdnrRevisao, 1, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 2);
    g->setColumnStretch(3, 1);

    PgcMap_Riscos = MakeNamed<QTabWidget>(this, "PgcMap_Riscos");
    PgcMap_Riscos->addTab(fPaginaPPRA(), QStringLiteral("Elaboração do PPRA"));
    PgcMap_Riscos->addTab(fPaginaLTCAT(), QStringLiteral("Elaboração do LTCAT"));
    PgcMap_Riscos->addTab(fPaginaPCMSO(), QStringLiteral("Elaboração do PCMSO"));
    PgcMap_Riscos->addTab(fPaginaComplementos(), QStringLiteral("Complementos"));
    ConnectGuarded(PgcMap_Riscos, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });

    auto* botoes = MakeNamed<QWidget>(this, "PanelBotoes");
    auto* hb = new QHBoxLayout(botoes);
    hb->setContentsMargins(10, 4, 10, 8);
    hb->addStretch(1);
    BtnOk = MakeButton(botoes, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(botoes, "BtnCancelar", QStringLiteral("C&ancelar"));
    hb->addWidget(BtnOk);
    hb->addWidget(BtnCancelar);
    for (QPushButton* b : {BtnOk, BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topo);
    layout->addWidget(PgcMap_Riscos, 1);
    layout->addWidget(botoes);

    resize(1000, 640);
}

TFrmCadCli_MapRiscos::~TFrmCadCli_MapRiscos() = default;

ClientDataSet* TFrmCadCli_MapRiscos::Cabecalho() const
{
    return DsCli_MapRiscos->DataSet();
}

int TFrmCadCli_MapRiscos::fMapa() const
{
    return inteiro(Cabecalho(), "ID_MapRisco");
}

DBLookupComboBox* TFrmCadCli_MapRiscos::fLookup(QWidget* Pai, const char* sNome, const char* sCampo, const char* sChave,
                                                const std::function<QString()>& fSQLLista, const QString& sSQLLinha,
                                                bool bApaga)
{
    auto* lista = new ClientDataSet(this);
    lista->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(sNome).mid(8));
    auto* c = MakeNamed<DBLookupComboBox>(Pai, sNome);
    c->SetListDataSet(lista);
    c->SetKeyField(QString::fromLatin1(sChave));
    c->SetListField(QStringLiteral("Nome"));
    c->setDataSource(DsCli_MapRiscos);
    c->setDataField(QString::fromLatin1(sCampo));
    SetHint(c, sSQLLinha);
    pListaEscolha(c, [lista, fSQLLista] { pRetornaDataSetServer(lista, fSQLLista()); });
    // The last filter installed sees the keys first.
    if (!bApaga)
        c->installEventFilter(this);
    return c;
}

void TFrmCadCli_MapRiscos::pCarregaLinha(DBLookupComboBox* Lista, const QString& sSQLLinha)
{
    pRetornaDataSetServer(Lista->ListDataSet(),
                          sSQLLinha + id(valor(Cabecalho(), Lista->dataField().toLatin1().constData())));
}

QWidget* TFrmCadCli_MapRiscos::fPaginaPPRA()
{
    TbsPPRA = MakeNamed<QWidget>(this, "TbsPPRA");
    auto* g = new QGridLayout(TbsPPRA);
    g->setVerticalSpacing(2);
    LbTituloPPRA = MakeLabel(TbsPPRA, "LbTituloPPRA", QString());
    QFont negrito = LbTituloPPRA->font();
    negrito.setBold(true);
    LbTituloPPRA->setFont(negrito);
    g->addWidget(LbTituloPPRA, 0, 0, 1, 6);

    DBRgpTipo_LevPPRA = MakeNamed<DBRadioGroup>(TbsPPRA, "DBRgpTipo_LevPPRA");
    DBRgpTipo_LevPPRA->setTitle(QStringLiteral("Tipo Levantamento"));
    DBRgpTipo_LevPPRA->SetItems({fTipoLevantamento(0), fTipoLevantamento(1), fTipoLevantamento(2)},
                                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    DBRgpTipo_LevPPRA->SetColumns(3);
    DBRgpTipo_LevPPRA->setDataSource(DsCli_MapRiscos);
    DBRgpTipo_LevPPRA->setDataField(QStringLiteral("Tipo_LevPPRA"));
    DBRgpTipo_LevPPRA->setEnabled(false);
    g->addWidget(DBRgpTipo_LevPPRA, 1, 0, 2, 2);

    const auto data = [&](const char* rotulo, const char* nome, const QString& texto, const char* campo, int col) {
        g->addWidget(MakeLabel(TbsPPRA, rotulo, texto), 1, col);
        auto* d = MakeNamed<DBDataPicker>(TbsPPRA, nome);
        d->setDataSource(DsCli_MapRiscos);
        d->setDataField(QString::fromLatin1(campo));
        g->addWidget(d, 2, col);
        return d;
    };
    DtpDta_LevPPRA = data("LbDta_LevPPRA", "DtpDta_LevPPRA", QStringLiteral("Data Levantamento"), "Dta_LevPPRA", 2);
    DtpDta_IniPPRA = data("LbDta_IniPPRA", "DtpDta_IniPPRA", QStringLiteral("Data PPRA"), "Dta_IniPPRA", 3);
    DtpDta_FinPPRA = data("LbDta_FinPPRA", "DtpDta_FinPPRA", QStringLiteral("Vigência"), "Dta_FinPPRA", 4);
    g->addWidget(MakeLabel(TbsPPRA, "LbQtde_FuncLev", QStringLiteral("Quantidade Funcionários")), 1, 5);
    DBEdQtde_FuncLev = MakeNamed<DBEdit>(TbsPPRA, "DBEdQtde_FuncLev");
    DBEdQtde_FuncLev->setDataSource(DsCli_MapRiscos);
    DBEdQtde_FuncLev->setDataField(QStringLiteral("Qtde_FuncLev"));
    g->addWidget(DBEdQtde_FuncLev, 2, 5);

    LbRevisao = MakeLabel(TbsPPRA, "LbRevisao", QStringLiteral("Motivo da Revisão"));
    DBEdRevisao = MakeNamed<DBEdit>(TbsPPRA, "DBEdRevisao");
    DBEdRevisao->setDataSource(DsCli_MRAd);
    DBEdRevisao->setDataField(QStringLiteral("Revisao"));
    LbDta_Revisao = MakeLabel(TbsPPRA, "LbDta_Revisao", QStringLiteral("Data da Revisão"));
    DtpDta_Revisao = MakeNamed<DBDataPicker>(TbsPPRA, "DtpDta_Revisao");
    DtpDta_Revisao->setDataSource(DsCli_MapRiscos);
    DtpDta_Revisao->setDataField(QStringLiteral("Dta_Revisao"));
    g->addWidget(LbRevisao, 3, 0, 1, 4);
    g->addWidget(LbDta_Revisao, 3, 4);
    g->addWidget(DBEdRevisao, 4, 0, 1, 4);
    g->addWidget(DtpDta_Revisao, 4, 4);

    DBCkbPPRA_Terceirizado = MakeNamed<DBCheckBox>(TbsPPRA, "DBCkbPPRA_Terceirizado");
    DBCkbPPRA_Terceirizado->setText(QStringLiteral("Terceirizado"));
    DBCkbPPRA_Terceirizado->setDataSource(DsCli_MapRiscos);
    DBCkbPPRA_Terceirizado->setDataField(QStringLiteral("PPRA_Terceirizado"));
    g->addWidget(DBCkbPPRA_Terceirizado, 6, 0);
    g->addWidget(MakeLabel(TbsPPRA, "LbPrestPPRA", QStringLiteral("Prestadora Responsável pela Elaboração")), 5, 1, 1, 2);
    DBLkpCmbPrestPPRA = fLookup(TbsPPRA, "DBLkpCmbPrestPPRA", "ID_PrestPPRA", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestPPRA, 6, 1, 1, 2);
    g->addWidget(MakeLabel(TbsPPRA, "LbAcompPPRA", QStringLiteral("Representante Designado(a) pelo Empregador")), 5, 3,
                 1, 3);
    DBLkpCmbAcompPPRA = fLookup(TbsPPRA, "DBLkpCmbAcompPPRA", "ID_AcompPPRA", "ID_Contato", [this] {
        return QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                              " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY NOME")
            .arg(inteiro(Cabecalho(), "ID_Cliente"));
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbAcompPPRA, 6, 3, 1, 3);
    g->addWidget(MakeLabel(TbsPPRA, "LbRespAmbPPP", QStringLiteral("Principal Responsável pelos Registros Ambientais")),
                 7, 0, 1, 3);
    DBLkpCmbRespAmbPPP = fLookup(TbsPPRA, "DBLkpCmbRespAmbPPP", "ID_RespAmbPPP", "ID_Profissional", [this] {
        return QStringLiteral("SELECT R.ID_Profissional, P.Nome FROM Cli_RespPPRA R INNER JOIN Pessoas P"
                              " ON R.ID_Profissional = P.ID_Pessoa WHERE R.ID_MapRisco = %1 ORDER BY NOME")
            .arg(fMapa() > 0 ? fMapa() : -1);
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbRespAmbPPP, 8, 0, 1, 3);

    PgcPPRA = MakeNamed<QTabWidget>(TbsPPRA, "PgcPPRA");
    RespPPRA = fListaResponsaveis(PgcPPRA, "RespPPRA",
                                  QStringLiteral("Responsáveis pela Elaboração e  Registros Ambientais "), false);
    g->addWidget(PgcPPRA, 9, 0, 1, 6);
    g->setRowStretch(9, 1);
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 1);

    pLigaInicio("Dta_IniPPRA", "Dta_FinPPRA");
    return TbsPPRA;
}

QWidget* TFrmCadCli_MapRiscos::fPaginaLTCAT()
{
    TbsLTCAT = MakeNamed<QWidget>(this, "TbsLTCAT");
    auto* g = new QGridLayout(TbsLTCAT);
    g->setVerticalSpacing(2);
    g->addWidget(MakeLabel(TbsLTCAT, "LbDta_LevLTCAT", QStringLiteral("Data Realização")), 0, 0);
    DtpDta_LevLTCAT = MakeNamed<DBDataPicker>(TbsLTCAT, "DtpDta_LevLTCAT");
    DtpDta_LevLTCAT->setDataSource(DsCli_MapRiscos);
    DtpDta_LevLTCAT->setDataField(QStringLiteral("Dta_LevLTCAT"));
    g->addWidget(DtpDta_LevLTCAT, 1, 0);
    g->addWidget(MakeLabel(TbsLTCAT, "LbPrestLTCAT", QStringLiteral("Prestadora Responsável pela Elaboração")), 0, 1);
    DBLkpCmbPrestLTCAT = fLookup(TbsLTCAT, "DBLkpCmbPrestLTCAT", "ID_PrestLTCAT", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Prestador, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestLTCAT, 1, 1);
    g->addWidget(MakeLabel(TbsLTCAT, "LbRespProfLTCAT",
                           QStringLiteral("Profissional Técnico Responsável pela Elaboração")),
                 2, 0, 1, 2);
    DBLkpCmbRespProfLTCAT = fLookup(TbsLTCAT, "DBLkpCmbRespProfLTCAT", "ID_ProfLTCAT", "ID_Profissional", [] {
        return QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P WHERE P.Usuario IN (1, 2)"
                              " AND P.Profissional = 1 AND EXISTS (SELECT 1 FROM Prof_Cfg PCfg"
                              " WHERE PCfg.ID_Profissional = P.ID_Pessoa AND (PCfg.Eng_Seguranca = 0"
                              " OR PCfg.Eng_Ambiental = 0 OR PCfg.Medico = 0)) ORDER BY P.Nome");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbRespProfLTCAT, 3, 0, 1, 2);
    g->addWidget(MakeLabel(TbsLTCAT, "LbAcompLTCAT", QStringLiteral("Representante Designado(a) pelo Empregador")), 4, 0,
                 1, 2);
    DBLkpCmbAcompLTCAT = fLookup(TbsLTCAT, "DBLkpCmbAcompLTCAT", "ID_AcompLTCAT", "ID_Contato", [this] {
        return QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                              " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY NOME")
            .arg(inteiro(Cabecalho(), "ID_Cliente"));
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbAcompLTCAT, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    return TbsLTCAT;
}

QWidget* TFrmCadCli_MapRiscos::fPaginaPCMSO()
{
    TbsPCMSO = MakeNamed<QWidget>(this, "TbsPCMSO");
    auto* g = new QGridLayout(TbsPCMSO);
    g->setVerticalSpacing(2);
    LbTituloPCMSO = MakeLabel(TbsPCMSO, "LbTituloPCMSO", QString());
    QFont negrito = LbTituloPCMSO->font();
    negrito.setBold(true);
    LbTituloPCMSO->setFont(negrito);
    g->addWidget(LbTituloPCMSO, 0, 0, 1, 4);
    g->addWidget(MakeLabel(TbsPCMSO, "LbDta_IniPCMSO", QStringLiteral("Data PCMSO")), 1, 0);
    DtpDta_IniPCMSO = MakeNamed<DBDataPicker>(TbsPCMSO, "DtpDta_IniPCMSO");
    DtpDta_IniPCMSO->setDataSource(DsCli_MapRiscos);
    DtpDta_IniPCMSO->setDataField(QStringLiteral("Dta_IniPCMSO"));
    g->addWidget(DtpDta_IniPCMSO, 2, 0);
    g->addWidget(MakeLabel(TbsPCMSO, "LbDta_FinPCMSO", QStringLiteral("Vigência")), 1, 1);
    DtpDta_FinPCMSO = MakeNamed<DBDataPicker>(TbsPCMSO, "DtpDta_FinPCMSO");
    DtpDta_FinPCMSO->setDataSource(DsCli_MapRiscos);
    DtpDta_FinPCMSO->setDataField(QStringLiteral("Dta_FinPCMSO"));
    g->addWidget(DtpDta_FinPCMSO, 2, 1);
    g->addWidget(MakeLabel(TbsPCMSO, "LbPrestPCMSO", QStringLiteral("Prestadora Responsável pela Elaboração")), 1, 2);
    DBLkpCmbPrestPCMSO = fLookup(TbsPCMSO, "DBLkpCmbPrestPCMSO", "ID_PrestPCMSO", "ID_Prestador", [] {
        return QStringLiteral("SELECT E.ID_Pessoa AS ID_Prestador,E.Nome FROM Pessoas E WHERE E.Empresa > 0 ORDER BY NOME");
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Prestador, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbPrestPCMSO, 2, 2);
    g->addWidget(MakeLabel(TbsPCMSO, "LbMed_Coord", QStringLiteral("Médico Coordenador")), 1, 3);
    DBLkpCmbMed_Coord = fLookup(TbsPCMSO, "DBLkpCmbMed_Coord", "ID_MedCoord", "ID_Medico", [this] {
        return QStringLiteral("SELECT R.ID_Profissional ID_Medico, P.Nome FROM Cli_RespPCMSO R INNER JOIN Pessoas P"
                              " ON R.ID_Profissional = P.ID_Pessoa WHERE R.ID_MapRisco = %1"
                              " AND R.Coordenacao = 0 ORDER BY NOME")
            .arg(fMapa() > 0 ? fMapa() : -1);
    }, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = "), true);
    g->addWidget(DBLkpCmbMed_Coord, 2, 3);
    PgcPCMSO = MakeNamed<QTabWidget>(TbsPCMSO, "PgcPCMSO");
    RespPCMSO = fListaResponsaveis(PgcPCMSO, "RespPCMSO", QStringLiteral("Responsáveis pela Elaboração e Coordenação"),
                                   true);
    g->addWidget(PgcPCMSO, 3, 0, 1, 4);
    g->setRowStretch(3, 1);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    pLigaInicio("Dta_IniPCMSO", "Dta_FinPCMSO");
    return TbsPCMSO;
}

QWidget* TFrmCadCli_MapRiscos::fPaginaComplementos()
{
    TbsComplementos = MakeNamed<QWidget>(this, "TbsComplementos");
    auto* g = new QGridLayout(TbsComplementos);
    g->setVerticalSpacing(2);
    g->addWidget(MakeLabel(TbsComplementos, "LbCod_CNAE", QStringLiteral("CNAE")), 0, 0);
    MaskEdCod_CNAE = MakeNamed<MaskEdit>(TbsComplementos, "MaskEdCod_CNAE");
    MaskEdCod_CNAE->SetEditMask(QStringLiteral("9999-9-99;0; "));
    g->addWidget(MaskEdCod_CNAE, 1, 0);
    LbPesqCNAE = MakeLabel(TbsComplementos, "LbPesqCNAE", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqCNAE->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    g->addWidget(LbPesqCNAE, 0, 1);
    EdDsc_CNAE = fTexto(TbsComplementos, "EdDsc_CNAE");
    g->addWidget(EdDsc_CNAE, 1, 1);
    g->addWidget(MakeLabel(TbsComplementos, "LbCod_CIPAGrupo", QStringLiteral("Grupo da CIPA")), 0, 2);
    EdCod_CIPAGrupo = fTexto(TbsComplementos, "EdCod_CIPAGrupo");
    g->addWidget(EdCod_CIPAGrupo, 1, 2);
    g->addWidget(MakeLabel(TbsComplementos, "LbGrau_Risco", QStringLiteral("G.Risco")), 0, 3);
    EdGrau_Risco = fTexto(TbsComplementos, "EdGrau_Risco");
    g->addWidget(EdGrau_Risco, 1, 3);
    g->addWidget(MakeLabel(TbsComplementos, "LbPct_RAT", QStringLiteral("RAT")), 0, 4);
    EdPct_RAT = fTexto(TbsComplementos, "EdPct_RAT");
    g->addWidget(EdPct_RAT, 1, 4);
    LbObs_Revisao = MakeLabel(TbsComplementos, "LbObs_Revisao", QStringLiteral("Detalhamento da Revisão"));
    g->addWidget(LbObs_Revisao, 2, 0, 1, 5);
    DBMemoObs_Revisao = MakeNamed<DBMemo>(TbsComplementos, "DBMemoObs_Revisao");
    DBMemoObs_Revisao->setDataSource(DsCli_MRAd);
    DBMemoObs_Revisao->setDataField(QStringLiteral("Obs_Revisao"));
    g->addWidget(DBMemoObs_Revisao, 3, 0, 1, 5);
    g->addWidget(MakeLabel(TbsComplementos, "LbDta_Cad", QStringLiteral("Cadastro")), 4, 0);
    EdDta_Cad = fTexto(TbsComplementos, "EdDta_Cad");
    g->addWidget(EdDta_Cad, 5, 0);
    g->addWidget(MakeLabel(TbsComplementos, "LbUsu_Cad", QStringLiteral("Usuário")), 4, 1);
    EdUsu_Cad = fTexto(TbsComplementos, "EdUsu_Cad");
    g->addWidget(EdUsu_Cad, 5, 1);
    g->setColumnStretch(1, 3);
    g->setRowStretch(3, 1);

    m_cnae = std::make_unique<clients::CodigoCatalogo>(this, MaskEdCod_CNAE, "DspCNAE", DM1->DMCNAE, "Cod_CNAE",
                                                       "ID_CNAE");
    m_cnae->pEscolhe = [this](int iID) {
        ClientDataSet* h = Cabecalho();
        if (!h->IsEditing())
            h->Edit();
        if (iID > 0) {
            h->FieldByName(QStringLiteral("ID_CNAE"))->SetAsInteger(iID);
        } else {
            h->FieldByName(QStringLiteral("ID_CNAE"))->Clear();
            h->FieldByName(QStringLiteral("ID_CIPAGrupo"))->Clear();
        }
        pMostraCNAE(iID, true);
    };
    MaskEdCod_CNAE->installEventFilter(this);
    connect(MaskEdCod_CNAE, &QLineEdit::editingFinished, this, [this] { Guard([this] { m_cnae->pSai(); }); });
    connect(MaskEdCod_CNAE, &QLineEdit::returnPressed, this, [this] {
        if (QWidget* w = MaskEdCod_CNAE->nextInFocusChain())
            w->setFocus(Qt::TabFocusReason);
    });
    ConnectGuarded(LbPesqCNAE, &QLabel::linkActivated, this, [this] { LbPesqCNAEClick(); });
    return TbsComplementos;
}

ListaResponsaveis TFrmCadCli_MapRiscos::fListaResponsaveis(QTabWidget* Pai, const char* sNome, const QString& sTitulo,
                                                           bool bPCMSO)
{
    ListaResponsaveis l;
    l.bPCMSO = bPCMSO;
    const QString nome = QString::fromLatin1(sNome);
    l.Pagina = MakeNamed<QWidget>(Pai, ("Ts" + nome).toLatin1().constData());
    l.Cds = new ClientDataSet(this);
    l.Cds->setObjectName(QStringLiteral("CdsCli_") + nome);
    l.Cds->SetProviderName(QStringLiteral("DspCli_") + nome);
    l.Cds->SetRemoteServer(DM1->DMClientes);
    l.Ds = new DataSource(this);
    l.Ds->SetDataSet(l.Cds);
    auto* v = new QHBoxLayout(l.Pagina);
    l.Grid = MakeNamed<DBGrid>(l.Pagina, ("DBGridCli_" + nome).toLatin1().constData());
    l.Grid->setDataSource(l.Ds);
    l.Grid->SetReadOnly(true);
    l.Grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(l.Grid);
    v->addWidget(l.Grid, 1);
    auto* b = new QVBoxLayout;
    l.BtnIncluir = MakeButton(l.Pagina, ("BtnInCli_" + nome).toLatin1().constData(), QStringLiteral("&Incluir"));
    l.BtnExcluir = MakeButton(l.Pagina, ("BtnExCli_" + nome).toLatin1().constData(), QStringLiteral("&Excluir"));
    b->addWidget(l.BtnIncluir);
    b->addWidget(l.BtnExcluir);
    b->addStretch(1);
    v->addLayout(b);
    Pai->addTab(l.Pagina, sTitulo);

    // Every insert, edit and delete of a row: the programme not finished,
    // then the edit right of the maps' module.
    ListaResponsaveis* lista = bPCMSO ? &RespPCMSO : &RespPPRA;
    const auto guarda = [this, lista](ClientDataSet&) { pGuardaLista(*lista); };
    l.Cds->BeforeInsert = guarda;
    l.Cds->BeforeEdit = guarda;
    l.Cds->BeforeDelete = guarda;
    ConnectGuarded(l.BtnIncluir, &QPushButton::clicked, this, [this, lista] { BtnInResponsavelClick(*lista); });
    ConnectGuarded(l.BtnExcluir, &QPushButton::clicked, this, [this, lista] { BtnExResponsavelClick(*lista); });
    connect(l.Grid, &DBGrid::checkClicked, this,
            [this, lista](const QString& campo) { Guard([&] { pMarca(*lista, campo); }); });
    return l;
}

bool TFrmCadCli_MapRiscos::eventFilter(QObject* Obj, QEvent* Evento)
{
    if (Obj == MaskEdCod_CNAE && m_cnae && Evento->type() == QEvent::FocusIn)
        m_cnae->pLembra();
    // The provider company is chosen, never cleared.
    if (Obj == DBLkpCmbEmpresa && Evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Delete)
        return true;
    return FormBase::eventFilter(Obj, Evento);
}

void TFrmCadCli_MapRiscos::pAbreSobre(clients::TListasCliente* Listas)
{
    m_listas = Listas;
    DsCli_MapRiscos->SetDataSet(Listas->CdsCli_MapRiscos);
}

int TFrmCadCli_MapRiscos::fStatusPrograma(const ListaResponsaveis& Lista) const
{
    return inteiro(Cabecalho(), Lista.bPCMSO ? "Status_PCMSO" : "Status_PPRA");
}

void TFrmCadCli_MapRiscos::pGuardaLista(const ListaResponsaveis& Lista)
{
    if (fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    fPermissao(2, 301, 0, nivModulo, opAlterar, true, true);
}

void TFrmCadCli_MapRiscos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* h = Cabecalho();
    EdLocalLevantamento->setText(m_listas->DBLkpCmbLocalLev->currentText());
    const auto sempre = qScopeGuard([this] { pMostraEstado(); });
    if (!h->IsEditing())
        m_gravado = true;
    else if (h->State() == DataSetState::Insert)
        pNovoMapa();
    if (!CdsCli_MRAd->Active())
        pAbreComID(CdsCli_MRAd, fMapa());
    if (m_gravado && CdsCli_MRAd->IsEmpty()) {
        // A stored map without its additional data gets it with the next save.
        CdsCli_MRAd->Append();
        CdsCli_MRAd->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
        for (const auto& [campo, v] : fPadroesNovoAdicional())
            CdsCli_MRAd->FieldByName(campo)->SetValue(v);
    }

    DBLkpCmbEmpresa->setEnabled(inteiro(h, "ID_Empresa") < 1);
    for (DBLookupComboBox* c : {DBLkpCmbEmpresa, DBLkpCmbPrestPPRA, DBLkpCmbAcompPPRA, DBLkpCmbRespAmbPPP})
        pCarregaLinha(c, Hint(c));
    pAbreLista(RespPPRA);
}

void TFrmCadCli_MapRiscos::pNovoMapa()
{
    ClientDataSet* h = Cabecalho();
    h->FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(m_listas->LocalMapas());
    // The client's main activity seeds the map's.
    const int cnae = inteiro(m_listas->Form()->CdsPess_Juridica, "ID_CNAE");
    if (cnae > 0) {
        h->FieldByName(QStringLiteral("ID_CNAE"))->SetAsInteger(cnae);
        pMostraCNAE(cnae, true);
        m_complementosCarregados = true;
    }
    pSetCli_Cfg(inteiro(h, "ID_Cliente"));
    OrigemNovoMapa origem;
    origem.tpLevFatRiscos = valor(DM1->CdsCfgConn, "tpLevFatRiscos");
    origem.tpDocumentacao = valor(DM1->CdsCfgConn, "tpDocumentacao");
    origem.Tipo_LevPPRA = inteiro(h, "Tipo_LevPPRA");
    origem.Tipo_LevPCMSO = inteiro(h, "Tipo_LevPCMSO");
    origem.Empresa = [](const QString& campo) { return valor(DM1->CdsEmpConn, campo.toLatin1().constData()); };
    origem.gerEveSocial = valor(DM1->CdsCfgConn, "gerEveSocial");
    origem.eSocialCliente = valor(DM1->CdsCli_Cfg, "eSocial");
    origem.ID_Usu_Cad = fIDUsuarioLogado();
    for (const auto& [campo, v] : fPadroesNovoMapa(origem)) {
        if (Field* f = h->FindField(campo)) {
            if (v.isNull())
                f->Clear();
            else
                f->SetValue(v);
        }
    }
    pAbreComID(CdsCli_MRAd, fMapa());
    CdsCli_MRAd->Append();
    for (const auto& [campo, v] : fPadroesNovoAdicional())
        CdsCli_MRAd->FieldByName(campo)->SetValue(v);
}

void TFrmCadCli_MapRiscos::pAbreLista(ListaResponsaveis& Lista)
{
    pAbreComID(Lista.Cds, fMapa());
    if (Field* f = Lista.Cds->FindField(QStringLiteral("Nome_Profissional")))
        f->SetDisplayLabel(QStringLiteral("Nome Completo"));
    if (Field* f = Lista.Cds->FindField(QStringLiteral("ID_Profissional")))
        f->SetDisplayLabel(QStringLiteral("ID"));
    const QString marca = Lista.bPCMSO ? QStringLiteral("Coordenacao") : QStringLiteral("respReg");
    Lista.Grid->SetColumns({QStringLiteral("Nome_Profissional"), QStringLiteral("ID_Profissional"),
                            QStringLiteral("Elaboracao"), marca},
                           {QStringLiteral("Nome Completo"), QStringLiteral("ID"), QStringLiteral("Elaboração"),
                            Lista.bPCMSO ? QStringLiteral("Coordenação") : QStringLiteral("Ambientais")});
    Lista.Grid->SetColumnCheck(QStringLiteral("Elaboracao"), 0);
    Lista.Grid->SetColumnCheck(marca, 0);
    pHabListas();
}

void TFrmCadCli_MapRiscos::pHabListas()
{
    const ClientDataSet* h = Cabecalho();
    const bool ppraFinalizado = inteiro(h, "Status_PPRA") == 2;
    RespPPRA.BtnExcluir->setEnabled(RespPPRA.Cds->Active() && !RespPPRA.Cds->IsEmpty());
    RespPCMSO.BtnIncluir->setEnabled(ppraFinalizado);
    RespPCMSO.BtnExcluir->setEnabled(ppraFinalizado && RespPCMSO.Cds->Active() && !RespPCMSO.Cds->IsEmpty());
}

void TFrmCadCli_MapRiscos::pMostraEstado()
{
    const ClientDataSet* h = Cabecalho();
    // The site's row of the record's establishments, found without moving.
    const ClientDataSet* locais = m_listas->CdsLocais;
    const QVariantList local{inteiro(h, "ID_Local")};
    const bool temLocais = locais->Active();
    const VigenciaMapa vigencia = fVigenciaMapa(
        inteiro(h, "ID_Local"),
        temLocais ? locais->Lookup(QStringLiteral("ID_Local"), local, QStringLiteral("ID_Contrato")) : QVariant(),
        temLocais ? locais->Lookup(QStringLiteral("ID_Local"), local, QStringLiteral("ID_MapRisco")) : QVariant(),
        valor(m_listas->Form()->CdsCli_Ad, "ID_Contrato"), valor(m_listas->Form()->CdsCli_Ad, "ID_MapRisco"));
    m_contrato = vigencia.iContrato;
    m_mapaVigente = vigencia.iMapa;
    SetTag(LbID_Empresa, m_contrato);
    SetTag(EdID_MapRisco, m_mapaVigente);
    SetTag(this, m_gravado ? 1 : 0);
    EdID_MapRisco->setText(fMapa() > 0 ? QString::number(fMapa()) : QString());
    const QVariant revisao = valor(h, "nrRevisao");
    EdnrRevisao->setText(revisao.isNull() ? QString() : QStringLiteral("%1").arg(revisao.toInt(), 2, 10, QChar(u'0')));

    // The PPRA header: editable until the PPRA is finished (a new map that
    // was never stored, always); a revision keeps the copied period.
    const int statusPPRA = inteiro(h, "Status_PPRA");
    const int tipo = inteiro(h, "Tipo_LevPPRA");
    const bool ppra = !m_gravado || statusPPRA < 2;
    CmbtpLevFatRiscos->setEnabled(!m_gravado || (inteiro(h, "tpDocumentacao") == 1 && statusPPRA == 0));
    for (QWidget* w : std::initializer_list<QWidget*>{DtpDta_LevPPRA, DtpDta_Revisao, DBCkbPPRA_Terceirizado,
                                                      DBLkpCmbPrestPPRA, DBLkpCmbAcompPPRA, DBLkpCmbRespAmbPPP,
                                                      DBEdQtde_FuncLev})
        w->setEnabled(ppra);
    pHabDBEdit(DBEdRevisao, ppra);
    DtpDta_IniPPRA->setEnabled(ppra && tipo < 2);
    DtpDta_FinPPRA->setEnabled(ppra && tipo < 2);
    const bool revisaoVisivel = tipo == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{LbRevisao, DBEdRevisao, LbDta_Revisao, DtpDta_Revisao,
                                                      LbObs_Revisao, DBMemoObs_Revisao})
        w->setVisible(revisaoVisivel);
    const QString sufixo = revisaoVisivel ? QStringLiteral("Revisão ") + EdnrRevisao->text() : fTipoLevantamento(tipo);
    LbTituloPPRA->setText(QStringLiteral("Programa de Prevenção de Riscos Ambientais - ") + sufixo);
    LbTituloPCMSO->setText(QStringLiteral("Programa de Controle Médico de Saúde Ocupacional - ") + sufixo);

    // LTCAT and PCMSO: editable once the PPRA is finished, until their own end.
    const bool ltcat = statusPPRA == 2 && inteiro(h, "Status_LTCAT") < 2;
    for (QWidget* w : std::initializer_list<QWidget*>{DtpDta_LevLTCAT, DBLkpCmbPrestLTCAT, DBLkpCmbRespProfLTCAT,
                                                      DBLkpCmbAcompLTCAT})
        w->setEnabled(ltcat);
    const bool pcmso = statusPPRA == 2 && inteiro(h, "Status_PCMSO") < 2;
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbPrestPCMSO, DBLkpCmbMed_Coord})
        w->setEnabled(pcmso);
    DtpDta_IniPCMSO->setEnabled(pcmso && tipo < 2);
    DtpDta_FinPCMSO->setEnabled(pcmso && tipo < 2);
    pHabListas();
}

void TFrmCadCli_MapRiscos::pEntraPagina()
{
    CursorEspera espera;
    QWidget* pagina = PgcMap_Riscos->currentWidget();
    if (pagina == TbsLTCAT && !m_ltcatVisitada) {
        m_ltcatVisitada = true;
        for (DBLookupComboBox* c : {DBLkpCmbPrestLTCAT, DBLkpCmbAcompLTCAT, DBLkpCmbRespProfLTCAT})
            pCarregaLinha(c, Hint(c));
    } else if (pagina == TbsPCMSO && !m_pcmsoVisitada) {
        m_pcmsoVisitada = true;
        for (DBLookupComboBox* c : {DBLkpCmbPrestPCMSO, DBLkpCmbMed_Coord})
            pCarregaLinha(c, Hint(c));
        pAbreLista(RespPCMSO);
    } else if (pagina == TbsComplementos) {
        const int cnae = inteiro(Cabecalho(), "ID_CNAE");
        if (!m_complementosCarregados) {
            m_complementosCarregados = true;
            if (cnae > 0)
                pMostraCNAE(cnae, false);
        }
        if (m_gravado && EdUsu_Cad->text().isEmpty())
            pMostraAuditoria(Cabecalho(), EdUsu_Cad, EdDta_Cad);
    }
    pMostraEstado();
}

void TFrmCadCli_MapRiscos::pMostraCNAE(int iID_CNAE, bool bSempreGrupo)
{
    const clients::AtividadeCNAE a = clients::fAtividadeCNAE(iID_CNAE);
    ClientDataSet* h = Cabecalho();
    Field* grupo = h->FieldByName(QStringLiteral("ID_CIPAGrupo"));
    if (!a.ID_CIPAGrupo.isNull() && (bSempreGrupo || grupo->IsNull()) && grupo->Value() != a.ID_CIPAGrupo) {
        if (!h->IsEditing())
            h->Edit();
        grupo->SetValue(a.ID_CIPAGrupo);
    }
    if (MaskEdCod_CNAE->Text() != a.Codigo)
        m_cnae->pMostra(a.Codigo);
    EdDsc_CNAE->setText(a.Descricao);
    EdGrau_Risco->setText(a.Grau);
    EdPct_RAT->setText(a.RAT);
    EdCod_CIPAGrupo->setText(fTextoCIPAGrupo(a.Cod_CIPAGrupo));
}

void TFrmCadCli_MapRiscos::LbPesqCNAEClick()
{
    clients::pPesquisaCNAE(*m_cnae);
}

void TFrmCadCli_MapRiscos::pLigaInicio(const char* sInicio, const char* sFim)
{
    // Whoever stores the start (the picker, typed or picked in its calendar).
    auto* link = new FieldLink(this);
    link->setDataSource(DsCli_MapRiscos);
    link->setDataField(QString::fromLatin1(sInicio));
    connect(link, &FieldLink::dataChanged, this, [this, sInicio, sFim] { Guard([&] { pEscreveInicio(sInicio, sFim); }); });
}

void TFrmCadCli_MapRiscos::pEscreveInicio(const char* sInicio, const char* sFim)
{
    ClientDataSet* h = Cabecalho();
    if (!h || !h->Active())
        return;
    // Only a start that changed: the row shown again leaves the end alone.
    const QVariant inicio = valor(h, sInicio);
    QVariant& anterior = m_inicios[QString::fromLatin1(sInicio)];
    if (inicio == anterior)
        return;
    anterior = inicio;
    if (!h->IsEditing() || inicio.isNull())
        return;
    const QDate fim = fFimVigencia(inicio.toDate());
    Field* f = h->FieldByName(QString::fromLatin1(sFim));
    if (f->IsNull() || f->AsDate() != fim)
        f->SetValue(fim);
}

void TFrmCadCli_MapRiscos::pGrava()
{
    ClientDataSet* h = Cabecalho();
    CursorEspera espera;
    if (inteiro(h, "ID_Empresa") < 1) {
        DBLkpCmbEmpresa->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa prestadora."));
    }
    if (h->IsEditing()) {
        for (const char* prest : {"ID_PrestPPRA", "ID_PrestLTCAT", "ID_PrestPCMSO"}) {
            Field* f = h->FieldByName(QString::fromLatin1(prest));
            if (f->IsNull() || f->AsInteger() < 1)
                f->SetAsInteger(inteiro(h, "ID_Empresa"));
        }
    }
    if (!m_gravado) {
        // The header and its additional data in one transaction.
        fPrimeiraGravacao(
            h, QStringLiteral("ID_MapRisco"),
            [this](const QVariant& chave) {
                EdID_MapRisco->setText(chave.toString());
                if (CdsCli_MRAd->Active()) {
                    if (!CdsCli_MRAd->IsEditing() && CdsCli_MRAd->IsEmpty())
                        CdsCli_MRAd->Append();
                    else if (!CdsCli_MRAd->IsEditing())
                        CdsCli_MRAd->Edit();
                    CdsCli_MRAd->FieldByName(QStringLiteral("ID_MapRisco"))->SetValue(chave);
                    CdsCli_MRAd->Post();
                }
            },
            [this, h] { pAplicaJuntos({h, CdsCli_MRAd}); });
        m_gravado = true;
        SetTag(this, 1);
        DBLkpCmbEmpresa->setEnabled(false);
        pMostraPrestadoras();
        return;
    }
    QList<ClientDataSet*> juntos{h};
    for (ClientDataSet* d : {CdsCli_MRAd, RespPPRA.Cds, RespPCMSO.Cds}) {
        if (!d->Active())
            continue;
        if (d->IsEditing())
            d->Post();
        juntos << d;
    }
    if (h->IsEditing())
        h->Post();
    pAplicaJuntos(juntos);
    DBLkpCmbEmpresa->setEnabled(inteiro(h, "ID_Empresa") < 1);
    pMostraPrestadoras();
}

void TFrmCadCli_MapRiscos::pMostraPrestadoras()
{
    // The programmes' provider companies the save may have filled.
    for (DBLookupComboBox* c : {DBLkpCmbPrestPPRA, DBLkpCmbPrestLTCAT, DBLkpCmbPrestPCMSO}) {
        const ClientDataSet* lista = c->ListDataSet();
        if (!lista->Active() || lista->RecordCount() <= 1)
            pCarregaLinha(c, Hint(c));
    }
}

void TFrmCadCli_MapRiscos::pSalvaAntes()
{
    const bool pendente = Cabecalho()->IsEditing() || !m_gravado
        || (CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0));
    if (!pendente)
        return;
    if (!Confirma(kPerguntaSalvar))
        Abort();
    const bool novo = !m_gravado;
    pGrava();
    if (novo) {
        pAbreLista(RespPPRA);
        if (m_pcmsoVisitada)
            pAbreLista(RespPCMSO);
    }
    pMostraEstado();
}

void TFrmCadCli_MapRiscos::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnOk) {
        pGrava();
        done(mrOk);
    } else {
        done(mrCancel);
    }
}

void TFrmCadCli_MapRiscos::pDepoisLista(const ListaResponsaveis& Lista)
{
    // Runs while an action ends, failed or not: what fails here is shown,
    // never thrown.
    Guard([&] {
        // Only the current row: the next drop-down loads the list again.
        DBLookupComboBox* cabecalho = Lista.bPCMSO ? DBLkpCmbMed_Coord : DBLkpCmbRespAmbPPP;
        pCarregaLinha(cabecalho, Hint(cabecalho));
        pHabListas();
    });
}

void TFrmCadCli_MapRiscos::BtnInResponsavelClick(ListaResponsaveis& Lista)
{
    if (Lista.bPCMSO && fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    pSalvaAntes();
    const auto fim = qScopeGuard([this, &Lista] {
        pFechaCDSTmp(DM1->CdsTmp);
        DM1->CdsProfissionais->Close();
        pDepoisLista(Lista);
    });
    const FiltroPesquisa filtro{fFiltroResponsaveis(Lista.bPCMSO, inteiro(Cabecalho(), "PPRA_Terceirizado", 1)), 0};
    if (fPesquisar(117, DM1->CdsProfissionais, filtro, QStringLiteral("Nome"), QStringLiteral("Profissionais"), 0, 1, 0)
        != mrOk)
        Abort();
    ClientDataSet* escolhidos = DM1->CdsTmp;
    ClientDataSet* ds = Lista.Cds;
    bool incluiu = false;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant pessoa = escolhidos->FieldByName(QStringLiteral("ID_Pessoa"))->Value();
        if (ds->Locate(QStringLiteral("ID_Profissional"), pessoa))
            continue;
        ds->Append();
        ds->FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
        ds->FieldByName(QStringLiteral("ID_Profissional"))->SetValue(pessoa);
        ds->FieldByName(QStringLiteral("Nome_Profissional"))
            ->SetAsString(escolhidos->FieldByName(QStringLiteral("Nome"))->AsString());
        ds->FieldByName(QStringLiteral("Elaboracao"))->SetAsInteger(0);
        ds->FieldByName(Lista.bPCMSO ? QStringLiteral("Coordenacao") : QStringLiteral("respReg"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        ds->Post();
        incluiu = true;
    }
    if (incluiu)
        pAplicaJuntos({ds});
}

void TFrmCadCli_MapRiscos::BtnExResponsavelClick(ListaResponsaveis& Lista)
{
    if (Lista.bPCMSO && fSomenteConsulta(fStatusPrograma(Lista)))
        MsgBoxAbort(fMsgSomenteConsulta());
    pSalvaAntes();
    ClientDataSet* ds = Lista.Cds;
    if (!ds->Active() || ds->IsEmpty())
        return;
    const QList<Bookmark> linhas = fLinhasExcluidas(ds, Lista.Grid);
    const int quantos = int(Lista.Grid->SelectedBookmarks().size());
    if (!Confirma(quantos <= 1
                      ? QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")
                      : QStringLiteral("Deseja realmente excluir ( Deletar ) os %1 registros selecionados ?").arg(quantos)))
        Abort();
    CursorEspera espera;
    ClientDataSet* h = Cabecalho();
    const char* coluna = Lista.bPCMSO ? "ID_MedCoord" : "ID_RespAmbPPP";
    bool aplicado = false;
    const auto fim = qScopeGuard([this, &Lista, ds, h, &aplicado] {
        // Nothing stays half done: what was not applied goes back (the
        // header had no pending change before, it was saved above).
        if (!aplicado) {
            if (ds->ChangeCount() > 0)
                ds->CancelUpdates();
            if (h->IsEditing())
                h->Cancel();
            if (h->ChangeCount() > 0)
                h->RevertRecord();
        }
        Lista.Grid->ClearSelection();
        pDepoisLista(Lista);
    });
    bool esvazia = false;
    for (const Bookmark b : linhas) {
        if (!ds->BookmarkValid(b))
            continue;
        ds->GotoBookmark(b);
        esvazia = esvazia || fEsvaziaCabecalho(valor(h, coluna), inteiro(ds, "ID_Profissional"));
        ds->Delete();
    }
    // The rows and the emptied header column together.
    QList<ClientDataSet*> juntos{ds};
    if (esvazia) {
        if (!h->IsEditing())
            h->Edit();
        h->FieldByName(QString::fromLatin1(coluna))->Clear();
        h->Post();
        juntos.prepend(h);
    }
    pAplicaJuntos(juntos);
    aplicado = true;
}

void TFrmCadCli_MapRiscos::pMarca(ListaResponsaveis& Lista, const QString& sCampo)
{
    ClientDataSet* ds = Lista.Cds;
    if (!ds->Active() || ds->IsEmpty())
        return;
    Field* f = ds->FieldByName(sCampo);
    const int novo = fAlternaMarca(f->Value());
    if (!ds->IsEditing())
        ds->Edit();
    f->SetAsInteger(novo);
    ds->Post();
    // An unmarked coordinator who is the header's physician leaves it.
    if (Lista.bPCMSO && sCampo.compare(QStringLiteral("Coordenacao"), Qt::CaseInsensitive) == 0 && novo == 1) {
        ClientDataSet* h = Cabecalho();
        if (fEsvaziaCabecalho(valor(h, "ID_MedCoord"), inteiro(ds, "ID_Profissional"))) {
            if (!h->IsEditing())
                h->Edit();
            h->FieldByName(QStringLiteral("ID_MedCoord"))->Clear();
            h->Post();
        }
    }
    Lista.Grid->viewport()->update();
}

bool TFrmCadCli_MapRiscos::FormCloseQuery()
{
    ClientDataSet* h = Cabecalho();
    const bool adicional = CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0);
    const bool cabecalho = h && h->Active() && (h->IsEditing() || h->ChangeCount() > 0);
    bool uploadFaltando = false;
    if (fUploadPCMSOFaltando(inteiro(h, "tpDocumentacao"), inteiro(h, "Status_PCMSO"),
                             inteiro(CdsCli_MRAd, "UpLoad_PCMSOBase", 1), true)) {
        const int copia = inteiro(CdsCli_MRAd, "ID_DigPCMSOBase");
        const QString achado =
            copia > 0 ? fRetornaCampo(QStringLiteral("SELECT ID_DoctoAnexo FROM Doctos_Anexo WHERE Tipo_Docto = 2"
                                                     " AND Status < 2 AND ID_Cliente = %1 AND ID_Registro = %2"
                                                     " AND ID_DoctoAnexo = %3")
                                          .arg(inteiro(h, "ID_Cliente"))
                                          .arg(fMapa())
                                          .arg(copia),
                                      QStringLiteral("ID_DoctoAnexo"))
                      : QString();
        uploadFaltando = fUploadPCMSOFaltando(inteiro(h, "tpDocumentacao"), inteiro(h, "Status_PCMSO"),
                                              inteiro(CdsCli_MRAd, "UpLoad_PCMSOBase", 1), !achado.isEmpty());
    }
    return fPodeFechar(adicional, cabecalho, uploadFaltando, [&](PerguntaFechamento p) {
        switch (p) {
        case PerguntaFechamento::AdicionalPendente:
            return fVerificaAlteracoes(CdsCli_MRAd, false);
        case PerguntaFechamento::CabecalhoPendente:
            return fVerificaAlteracoes(h, false);
        case PerguntaFechamento::UploadPCMSO:
            return Confirma(fPerguntaUploadPCMSO());
        }
        return true;
    });
}

void TFrmCadCli_MapRiscos::FormClose()
{
    // The header is left posted and applied, or as it was.
    pDescartaLinha(Cabecalho());
    for (ClientDataSet* d : {CdsCli_MRAd, RespPPRA.Cds, RespPCMSO.Cds}) {
        pDescartaLinha(d);
        d->Close();
    }
}

} // namespace vemo

#include "moc_UCadCli_MapRiscos.cpp"
