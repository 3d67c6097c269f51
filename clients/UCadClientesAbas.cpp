// The pages of the client record: what each shows, loads when entered and
// enables by the user's rights.

#include "UCadClientes.h"
#include "UCadCli_WebService.h"

#include "UPessoaRegras.h"
#include "URegrasClientes.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace vemo {

namespace {

using Pagina = TFrmCadClientes::Pagina;

template <class W>
W* fControle(const Pagina& p, const char* sNome, int iLinha, int iColuna, int iColunas = 1)
{
    W* w = MakeNamed<W>(p.w, sNome);
    p.g->addWidget(w, 2 * iLinha + 1, iColuna, 1, iColunas);
    return w;
}

QLabel* fRotulo(const Pagina& p, const char* sNome, const QString& sTexto, int iLinha, int iColuna, int iColunas = 1)
{
    QLabel* l = MakeLabel(p.w, sNome, sTexto);
    p.g->addWidget(l, 2 * iLinha, iColuna, 1, iColunas);
    return l;
}

template <class W>
W* fCampo(const Pagina& p, const char* sRotulo, const QString& sTexto, const char* sNome, DataSource* Ds,
          const char* sCampo, int iLinha, int iColuna, int iColunas = 1)
{
    return fCampoGrade<W>(p.w, p.g, sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna, iColunas);
}

DBCheckBox* fCaixa(const Pagina& p, const char* sNome, const QString& sTexto, DataSource* Ds, const char* sCampo,
                   int iLinha, int iColuna, int iColunas = 1)
{
    auto* c = fControle<DBCheckBox>(p, sNome, iLinha, iColuna, iColunas);
    c->setText(sTexto);
    c->setDataSource(Ds);
    c->setDataField(QString::fromLatin1(sCampo));
    return c;
}

DBIndexComboBox* fEscolha(const Pagina& p, const char* sRotulo, const QString& sTexto, const char* sNome,
                          DataSource* Ds, const char* sCampo, int iLinha, int iColuna, const QStringList& itens,
                          int iDeslocamento = 0, int iColunas = 1)
{
    auto* c = fCampo<DBIndexComboBox>(p, sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna, iColunas);
    c->SetOffset(iDeslocamento);
    c->addItems(itens);
    return c;
}

ClientDataSet* fListaDataSet(QObject* Dono, const char* sNome)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    return ds;
}

// A link beside a field ("Enviar", "Abrir"): enabled while the field is not
// empty; it opens the address that fUrl makes of the field's text.
QLabel* fLinkCampo(const Pagina& p, const char* sNome, const QString& sTexto, DBEdit* Campo,
                   QUrl (*fUrl)(const QString&), int iLinha, int iColuna)
{
    QLabel* l = fControle<QLabel>(p, sNome, iLinha, iColuna);
    l->setText(QStringLiteral("<a href=\"#\">") + sTexto + QStringLiteral("</a>"));
    pLigaLinkEndereco(l, Campo, fUrl);
    return l;
}

// A link made of a label ("Pesquisar", "Alterar", ...).
QLabel* fLink(const Pagina& p, const char* sNome, const QString& sTexto, int iLinha, int iColuna)
{
    QLabel* l = fControle<QLabel>(p, sNome, iLinha, iColuna);
    l->setText(QStringLiteral("<a href=\"#\">") + sTexto + QStringLiteral("</a>"));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// Typing into the field keeps only digits.
void pSoDigitos(DBEdit* Edit)
{
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit));
}

void pSoDecimal(DBEdit* Edit)
{
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[,.]?[0-9]*")), Edit));
}

// A list that holds only the row of the current id until it is dropped down.
void pListaAtual(ClientDataSet* Lista, const QString& sSQL, int iID)
{
    pRetornaDataSetServer(Lista, sSQL.arg(iID > 0 ? iID : -1));
}

void pHabilita(QWidget* w, bool b)
{
    if (auto* e = qobject_cast<DBEdit*>(w))
        pHabDBEdit(e, b);
    else if (auto* m = qobject_cast<DBMemo*>(w))
        pHabDBMemo(m, b);
    else
        w->setEnabled(b);
}

const QString kSQLVendedores = QStringLiteral(
    "SELECT P.ID_Pessoa AS ID_Vendedor, P.Nome AS Nome_Vendedor FROM Pessoas P"
    " INNER JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa INNER JOIN Usu_Ad UA ON UA.ID_Usuario = P.ID_Pessoa");
const QString kSQLGestores = QStringLiteral(
    "SELECT P.ID_Pessoa AS ID_Gestor, P.Nome AS Nome_Gestor FROM Pessoas P"
    " INNER JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa INNER JOIN Usu_Ad UA ON UA.ID_Usuario = P.ID_Pessoa");
const QString kSQLContatos = QStringLiteral(
    "SELECT C.ID_Contato, P.Nome AS Nome_Contato FROM Pess_Contatos C INNER JOIN Pessoas P ON C.ID_Contato = P.ID_Pessoa");
const QString kSQLTabPrecos = QStringLiteral("SELECT ID_TabPreco, Descricao AS Dsc_TabPreco FROM Tab_Precos");
const QString kSQLReprLegal = QStringLiteral("SELECT P.ID_Pessoa AS ID_ReprLegal, P.Nome AS Nome_ReprLegal FROM Pessoas P");

} // namespace

TFrmCadClientes::Pagina TFrmCadClientes::AdicionaPagina(const char* sNome, const QString& sTitulo)
{
    auto* w = MakeNamed<QWidget>(PgcCliente, sNome);
    auto* g = new QGridLayout(w);
    const int antes = TbsESocial ? PgcCliente->indexOf(TbsESocial) : -1;
    PgcCliente->insertTab(antes, w, sTitulo);
    return {w, g};
}

// --- Geral ---------------------------------------------------------------------------------------

void TFrmCadClientes::pCriaGeral()
{
    TbsESocial = nullptr;
    const Pagina p = AdicionaPagina("TbsGeral", QStringLiteral("Geral"));
    TbsGeral = p.w;
    DataSource* ds = DsPadrao;
    DBEdCep = fCampo<DBEdit>(p, "LbCep", QStringLiteral("CEP"), "DBEdCep", ds, "Cep", 0, 0);
    DBEdTipo_End = fCampo<DBEdit>(p, "LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", ds, "Tipo_End", 0, 1);
    DBEdEndereco = fCampo<DBEdit>(p, "LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", ds, "Endereco", 0, 2, 2);
    DBEdEnd_Nro = fCampo<DBEdit>(p, "LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", ds, "End_Nro", 0, 4);
    DBEdComplemento = fCampo<DBEdit>(p, "LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento", ds,
                                     "Complemento", 1, 0);
    DBEdBairro = fCampo<DBEdit>(p, "LbBairro", QStringLiteral("Bairro"), "DBEdBairro", ds, "Bairro", 1, 1);
    DBEdCod_Municipio = fCampo<DBEdit>(p, "LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", ds,
                                       "Cod_Municipio", 1, 2);
    LbNome_Municipio = fControle<QLabel>(p, "LbNome_Municipio", 1, 3);
    DBEdUF = fCampo<DBEdit>(p, "LbUF", QStringLiteral("UF"), "DBEdUF", ds, "UF", 1, 4);
    LbPesqMunicipio = fRotulo(p, "LbPesqMunicipio", QString(), 1, 3);
    DBEdFone1 = fCampo<DBEdit>(p, "LbFone1", QStringLiteral("Telefone"), "DBEdFone1", ds, "Fone1", 2, 0);
    DBEdFone2 = fCampo<DBEdit>(p, "LbFone2", QStringLiteral("Celular"), "DBEdFone2", ds, "Fone2", 2, 1);
    DBEdEmail = fCampo<DBEdit>(p, "LbEmail", QStringLiteral("E-mail"), "DBEdEmail", ds, "Email", 2, 2, 2);
    LbEnviarEmail = fLinkCampo(p, "LbEnviarEmail", QStringLiteral("Enviar"), DBEdEmail, clients::fUrlEmail, 2, 4);
    DBEdSite = fCampo<DBEdit>(p, "LbSite", QStringLiteral("Web Site"), "DBEdSite", ds, "Site", 3, 0, 2);
    LbAbrirSite = fLinkCampo(p, "LbAbrirSite", QStringLiteral("Abrir"), DBEdSite, clients::fUrlSite, 3, 2);
    LbPesqMapa = fLink(p, "LbPesqMapa", QStringLiteral("Pesquisar Mapa"), 5, 4);
    connect(LbPesqMapa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqMapaClick(); }); });

    CdsRegioes = fListaDataSet(this, "CdsRegioes");
    CmbRegiao = fLigaLista(fCampo<DBLookupComboBox>(p, "LbRegiao", QStringLiteral("Localizada na Região "), "CmbRegiao", ds,
                                                "ID_Regiao", 3, 3),
                       CdsRegioes, "ID_Regiao", "Descricao");
    pListaEscolha(CmbRegiao, [this] {
        pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes ORDER BY Descricao"));
    });
    // One set of address controls for the main ("Faturamento") and the
    // billing ("Cobrança") address.
    RbFaturamento = fControle<QRadioButton>(p, "RbFaturamento", 3, 4);
    RbFaturamento->setText(QStringLiteral("Faturamento"));
    RbFaturamento->setChecked(true);
    RbCobranca = fControle<QRadioButton>(p, "RbCobranca", 4, 4);
    RbCobranca->setText(QStringLiteral("Cobrança"));
    connect(RbCobranca, &QRadioButton::toggled, this, [this](bool cobranca) { Guard([&] { pEnderecoExibido(cobranca); }); });

    // The main activity, typed by its code.
    fRotulo(p, "LbCod_CNAE", QStringLiteral("CNAE"), 4, 0);
    EdCod_CNAE = fControle<MaskEdit>(p, "EdCod_CNAE", 4, 0);
    EdCod_CNAE->SetEditMask(QStringLiteral("9999-9-99;0; "));
    LbPesqCNAE = fRotulo(p, "LbPesqCNAE", QStringLiteral("<a href=\"#\">Pesquisar</a>"), 4, 1);
    LbPesqCNAE->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LbDsc_CNAE = fControle<QLabel>(p, "LbDsc_CNAE", 4, 1, 2);
    LbDsc_CNAE->setWordWrap(true);
    fRotulo(p, "LbGrau_Risco_Titulo", QStringLiteral("G.Risco"), 4, 3);
    LbGrau_Risco = fControle<QLabel>(p, "LbGrau_Risco", 4, 3);
    fRotulo(p, "LbRAT_CNAE_Titulo", QStringLiteral("RAT (%)"), 5, 0);
    LbRAT_CNAE = fControle<QLabel>(p, "LbRAT_CNAE", 5, 0);
    DBEdPct_RAT = fCampo<DBEdit>(p, "LbPct_RAT", QStringLiteral("Revisão de Enquadramento das Alíquotas RAT (%)"),
                                 "DBEdPct_RAT", DsPess_Juridica, "Pct_RAT", 5, 1, 2);
    pSoDecimal(DBEdPct_RAT);
    DBCkbadmPublica = fCaixa(p, "DBCkbadmPublica", QStringLiteral("Natureza Jurídica de Adm Pública"), DsPess_Juridica,
                             "admPublica", 5, 3);
    m_cnae = std::make_unique<clients::CodigoCatalogo>(this, EdCod_CNAE, "DspCNAE", DM1->DMCNAE, "Cod_CNAE", "ID_CNAE");
    m_cnae->pEscolhe = [this](int id) {
        Field* cnae = CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"));
        if (id > 0 || !cnae->IsNull()) {
            if (!CdsPess_Juridica->IsEditing())
                CdsPess_Juridica->Edit();
            if (id > 0)
                cnae->SetAsInteger(id);
            else
                cnae->Clear();
        }
        pMostraCNAE(id);
    };
    connect(EdCod_CNAE, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCNAE(); }); });
    connect(EdCod_CNAE, &QLineEdit::returnPressed, this, [this] {
        if (QWidget* w = EdCod_CNAE->nextInFocusChain())
            w->setFocus(Qt::TabFocusReason);
    });
    connect(LbPesqCNAE, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqCNAEClick(); }); });

    // "Observação Geral" and "Complementos".
    PgcGeral = fControle<QTabWidget>(p, "PgcGeral", 6, 0, 5);
    TbsObservacao = MakeNamed<QWidget>(PgcGeral, "TbsObservacao");
    auto* obs = new QVBoxLayout(TbsObservacao);
    DBMemoObs = MakeNamed<DBMemo>(TbsObservacao, "DBMemoObs");
    DBMemoObs->setDataSource(DsPess_Obs);
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    obs->addWidget(DBMemoObs);
    PgcGeral->addTab(TbsObservacao, QStringLiteral("Observação Geral"));
    TbsComplementos = MakeNamed<QWidget>(PgcGeral, "TbsComplementos");
    auto* comp = new QGridLayout(TbsComplementos);
    comp->addWidget(MakeLabel(TbsComplementos, "LbUsuario", QStringLiteral("Usuário")), 0, 0);
    EdUsuario = MakeNamed<QLineEdit>(TbsComplementos, "EdUsuario");
    comp->addWidget(EdUsuario, 1, 0);
    comp->addWidget(MakeLabel(TbsComplementos, "LbCadastro", QStringLiteral("Cadastro")), 0, 1);
    EdCadastro = MakeNamed<QLineEdit>(TbsComplementos, "EdCadastro");
    comp->addWidget(EdCadastro, 1, 1);
    for (QLineEdit* e : {EdUsuario, EdCadastro}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    EdCadastro->setMinimumWidth(EdCadastro->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    comp->setColumnStretch(2, 1);
    comp->setRowStretch(2, 1);
    PgcGeral->addTab(TbsComplementos, QStringLiteral("Complementos"));
    ConnectGuarded(PgcGeral, &QTabWidget::currentChanged, this, [this] {
        if (PgcGeral->currentWidget() == TbsComplementos)
            pMostraComplementos();
    });

    pLigaFones({DBEdFone1, DBEdFone2});
    connect(DBEdCep, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCep(); }); });
    connect(DBEdEmail, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiEmail(DBEdEmail); }); });

    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, DBEdUF);
    pLigaCodigo(m_municipio);
    p.g->setRowStretch(13, 1);
}

void TFrmCadClientes::pSaiCNAE()
{
    m_cnae->pSai();
}

void TFrmCadClientes::LbPesqCNAEClick()
{
    clients::pPesquisaCNAE(*m_cnae);
}

void TFrmCadClientes::pMostraCNAE(int iID)
{
    const clients::AtividadeCNAE a = clients::fAtividadeCNAE(iID);
    if (EdCod_CNAE->Text() != a.Codigo)
        m_cnae->pMostra(a.Codigo);
    LbDsc_CNAE->setText(a.Descricao);
    LbGrau_Risco->setText(a.Grau);
    LbRAT_CNAE->setText(a.RAT);
    // The revised rate is editable only beside a main activity.
    pHabDBEdit(DBEdPct_RAT, !a.Descricao.isEmpty());
}

void TFrmCadClientes::pMostraComplementos()
{
    // Filled once, for a client already saved when the form opened.
    if (m_modo != 1 || !EdUsuario->text().isEmpty() || !EdCadastro->text().trimmed().isEmpty())
        return;
    pMostraAuditoria(Cadastro(), EdUsuario, EdCadastro);
}

void TFrmCadClientes::LbPesqMapaClick()
{
    pAbreMapa(this, LbNome_Municipio->text(), DBEdUF->text(), DBEdEndereco->text(), DBEdEnd_Nro->text(),
              DBEdCep->field() ? DBEdCep->field()->AsString() : QString());
}

// --- Comercial -----------------------------------------------------------------------------------

void TFrmCadClientes::pCriaComercial()
{
    const Pagina p = AdicionaPagina("TbsComercial", QStringLiteral("Comercial"));
    TbsComercial = p.w;
    fRotulo(p, "LbID_Midia", QStringLiteral("Mídia de Propaganda - Como Conheceu Nossa Empresa"), 0, 0, 3);
    DBEdID_Midia = fControle<DBEdit>(p, "DBEdID_Midia", 0, 0);
    DBEdID_Midia->setDataSource(DsCli_Ad);
    DBEdID_Midia->setDataField(QStringLiteral("ID_Midia"));
    LbDsc_Midia = fControle<QLabel>(p, "LbDsc_Midia", 0, 1);
    LbPesqMidia = fControle<QLabel>(p, "LbPesqMidia", 0, 2);
    m_midia = CodigoPesquisa{.Edit = DBEdID_Midia,
                                 .Nome = LbDsc_Midia,
                                 .Pesquisar = LbPesqMidia,
                                 .sSQL = QStringLiteral("SELECT Descricao FROM Midias WHERE ID_Midia = "),
                                 .sCampoNome = QStringLiteral("Descricao"),
                                 .iModulo = 122,
                                 .sCampoID = QStringLiteral("ID_Midia"),
                                 .sCampoDescricao = QStringLiteral("Descricao"),
                                 .sCampoPadrao = QStringLiteral("Descrição"),
                                 .sTitulo = QStringLiteral("Mídias de Propaganda")};
    pLigaCodigo(m_midia);
    DBEdID_Midia->setMaximumWidth(120);
    for (int c = 0; c < 4; ++c)
        p.g->setColumnStretch(c, 1);

    CdsVendedores = fListaDataSet(this, "CdsVendedores");
    CdsContatos = fListaDataSet(this, "CdsContatos");
    CdsGestores = fListaDataSet(this, "CdsGestores");
    CdsTab_Precos = fListaDataSet(this, "CdsTab_Precos");
    LcbVendedor = fLigaLista(fCampo<DBLookupComboBox>(p, "LbVendedor", QStringLiteral("Vendedor"), "LcbVendedor", DsCli_Ad,
                                                  "ID_Vendedor", 1, 0, 2),
                         CdsVendedores, "ID_Vendedor", "Nome_Vendedor");
    pListaEscolha(LcbVendedor, [this] {
        pRetornaDataSetServer(CdsVendedores, kSQLVendedores + QStringLiteral(" WHERE UA.Vendedor = 0 ORDER BY P.Nome"));
    });
    LcbContatoCml = fLigaLista(fCampo<DBLookupComboBox>(p, "LbContatoCml", QStringLiteral("Contato Comercial"),
                                                    "LcbContatoCml", DsCli_Ad, "ID_ContatoCml", 1, 2, 2),
                           CdsContatos, "ID_Contato", "Nome_Contato");
    pListaEscolha(LcbContatoCml, [this] {
        if (m_modo == 0)
            return;
        pRetornaDataSetServer(CdsContatos, kSQLContatos + QStringLiteral(" WHERE C.ID_Pessoa = %1 ORDER BY Nome_Contato")
                                               .arg(Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger()));
    });
    LcbGestor = fLigaLista(fCampo<DBLookupComboBox>(p, "LbGestor", QStringLiteral("Gestor"), "LcbGestor", DsCli_Ad,
                                                "ID_Gestor", 2, 0, 2),
                       CdsGestores, "ID_Gestor", "Nome_Gestor");
    pListaEscolha(LcbGestor, [this] {
        pRetornaDataSetServer(CdsGestores, kSQLGestores + QStringLiteral(" WHERE P.Usuario IN (1, 2) ORDER BY P.Nome"));
    });
    LcbTabPreco = fLigaLista(fCampo<DBLookupComboBox>(p, "LbTabPreco", QStringLiteral("Tabela de Preço"), "LcbTabPreco",
                                                  DsCli_Ad, "ID_TabPreco", 2, 2, 2),
                         CdsTab_Precos, "ID_TabPreco", "Dsc_TabPreco");
    pListaEscolha(LcbTabPreco, [this] {
        pRetornaDataSetServer(CdsTab_Precos, kSQLTabPrecos
                                                 + QStringLiteral(" WHERE Status = 0 AND ID_TabPreco NOT IN (2, 3)"
                                                                  " ORDER BY Descricao"));
    });
    DBCkbBloqueado = fCaixa(p, "DBCkbBloqueado", QStringLiteral("Bloqueado Manualmente"), DsCli_Ad, "Bloqueado", 3, 0);
    connect(DBCkbBloqueado, &QCheckBox::toggled, this, [this] { pHabBloqueio(); });
    fRotulo(p, "LbObs_Bloqueio", QStringLiteral("Motivo do Bloqueio"), 4, 0, 4);
    DBMemoObs_Bloqueio = fControle<DBMemo>(p, "DBMemoObs_Bloqueio", 4, 0, 4);
    DBMemoObs_Bloqueio->setDataSource(DsCli_Obs);
    DBMemoObs_Bloqueio->setDataField(QStringLiteral("Obs_Bloqueio"));
    p.g->setRowStretch(10, 1);
}

void TFrmCadClientes::pHabBloqueio()
{
    pHabDBMemo(DBMemoObs_Bloqueio, DBCkbBloqueado->isEnabled() && DBCkbBloqueado->isChecked());
}

void TFrmCadClientes::pCarregaComercial()
{
    // Every entry: the medium's name and the block's reason.
    pMostraCodigo(m_midia);
    pHabBloqueio();
    if (m_comercialCarregado)
        return;
    m_comercialCarregado = true;
    const int usuario = fIDUsuarioLogado();
    const bool vendedor =
        fExisteServer(QStringLiteral("SELECT Vendedor FROM Usu_Ad WHERE ID_Usuario = %1").arg(usuario),
                      QStringLiteral("Vendedor"), QString())
        == QLatin1String("0");
    const Field* gerente = DM1->CdsEmpConn->Active() ? DM1->CdsEmpConn->FindField(QStringLiteral("ID_GerenteCml")) : nullptr;
    m_comercialBloqueado = clients::fComercialBloqueado(fInteiroCampo(CdsCli_Ad, "ID_Vendedor"), vendedor, usuario,
                                                        gerente && !gerente->IsNull() ? gerente->AsInteger() : 0);
    const bool direito = fPermissao(1, 24, 1, nivRecurso, opAlterar, false, false);
    const bool midia = !m_comercialBloqueado && direito;
    pHabDBEdit(DBEdID_Midia, midia);
    for (QWidget* w : std::initializer_list<QWidget*>{LbPesqMidia, LcbVendedor, LcbContatoCml, LcbGestor, LcbTabPreco})
        w->setEnabled(midia);
    DBCkbBloqueado->setEnabled(direito);
    pHabBloqueio();
    // The current names until a list is dropped down.
    pListaAtual(CdsVendedores, kSQLVendedores.section(QStringLiteral(" INNER JOIN"), 0, 0)
                                   + QStringLiteral(" WHERE P.ID_Pessoa = %1"),
                fInteiroCampo(CdsCli_Ad, "ID_Vendedor"));
    pListaAtual(CdsGestores, kSQLGestores.section(QStringLiteral(" INNER JOIN"), 0, 0)
                                 + QStringLiteral(" WHERE P.ID_Pessoa = %1"),
                fInteiroCampo(CdsCli_Ad, "ID_Gestor"));
    pListaAtual(CdsContatos, QStringLiteral("SELECT P.ID_Pessoa AS ID_Contato, P.Nome AS Nome_Contato FROM Pessoas P"
                                            " WHERE P.ID_Pessoa = %1"),
                fInteiroCampo(CdsCli_Ad, "ID_ContatoCml"));
    pListaAtual(CdsTab_Precos, kSQLTabPrecos + QStringLiteral(" WHERE ID_TabPreco = %1"), fInteiroCampo(CdsCli_Ad, "ID_TabPreco"));
}

// --- Financeiro ----------------------------------------------------------------------------------

void TFrmCadClientes::pCriaFinanceiro()
{
    const Pagina p = AdicionaPagina("TbsFinanceiro", QStringLiteral("Financeiro"));
    TbsFinanceiro = p.w;
    CmbAtendimento = fEscolha(p, "LbAtendimento", QStringLiteral("Contrato"), "CmbAtendimento", DsCli_Ad, "Atendimento",
                              0, 0, {QStringLiteral("Com Contrato"), QStringLiteral("Sem Contrato")});
    DBEdQtde_Func = fCampo<DBEdit>(p, "LbQtde_Func", QStringLiteral("Quantidade Funcionários"), "DBEdQtde_Func", DsCli_Ad,
                                   "Qtde_Func", 0, 1);
    DBEdQtde_Func->setToolTip(QStringLiteral("Quantidade de funcionários para cobrança (manual)"));
    pSoDigitos(DBEdQtde_Func);
    DBEdEmail_Financeiro = fCampo<DBEdit>(p, "LbEmail_Financeiro", QStringLiteral("E-mail Financeiro e NF-e"),
                                          "DBEdEmail_Financeiro", DsPess_Juridica, "Email", 0, 2, 2);
    LbEnviarEmailFin = fLinkCampo(p, "LbEnviarEmailFin", QStringLiteral("Enviar"), DBEdEmail_Financeiro,
                                  clients::fUrlEmail, 0, 4);
    connect(DBEdEmail_Financeiro, &QLineEdit::editingFinished, this,
            [this] { Guard([this] { pSaiEmail(DBEdEmail_Financeiro); }); });
    fRotulo(p, "LbEmail_Copia", QStringLiteral("Cc.."), 1, 0, 5);
    DBMemoEmail_Copia = fControle<DBMemo>(p, "DBMemoEmail_Copia", 1, 0, 5);
    DBMemoEmail_Copia->setDataSource(DsCli_Obs);
    DBMemoEmail_Copia->setDataField(QStringLiteral("Email_Financeiro"));
    DBMemoEmail_Copia->setToolTip(QStringLiteral("Lista de e-mails que receberão copia do e-mail financeiro."));
    DBMemoEmail_Copia->setMaximumHeight(60);
    DBMemoEmail_Copia->installEventFilter(this);

    DBEdDia_Vencimento = fCampo<DBEdit>(p, "LbDia_Vencimento", QStringLiteral("Dia Vencimento"), "DBEdDia_Vencimento",
                                        DsCli_Ad, "Dia_Vencimento", 2, 0);
    pSoDigitos(DBEdDia_Vencimento);
    DBEdDia_Fechamento = fCampo<DBEdit>(p, "LbDia_Fechamento", QStringLiteral("Dia Fechamento"), "DBEdDia_Fechamento",
                                        DsCli_Ad, "Dia_Fechamento", 2, 1);
    pSoDigitos(DBEdDia_Fechamento);
    LbAlterar = fLink(p, "LbAlterar", QStringLiteral("Alterar"), 2, 2);
    connect(LbAlterar, &QLabel::linkActivated, this, [this] { Guard([this] { LbAlterarClick(); }); });
    CmbVenc_APartir = fEscolha(p, "LbVenc_APartir", QStringLiteral("Vencimento a Partir do"), "CmbVenc_APartir", DsCli_Ad,
                               "Venc_APartir", 2, 3,
                               {QStringLiteral("Mês Atual"), QStringLiteral("Proximo Mês"), QStringLiteral("Dia da Emissão "),
                                QStringLiteral("Dia do Fechamento")});
    CmbVenc_DiasUteis = fEscolha(p, "LbVenc_DiasUteis", QStringLiteral("Em Dias"), "CmbVenc_DiasUteis", DsCli_Ad,
                                 "Venc_DiasUteis", 2, 4, {QStringLiteral("Úteis"), QStringLiteral("Corridos")});
    CmbTipo_Empresa = fEscolha(p, "LbTipo_Empresa", QStringLiteral("Tipo de Empresa"), "CmbTipo_Empresa", DsCli_Ad,
                               "Tipo_Empresa", 3, 0,
                               {QStringLiteral("Não Aplicável"), QStringLiteral("Empresa Matriz"),
                                QStringLiteral("Filial Normal"), QStringLiteral("Filial Vinculada - Cobrança pela Matriz")},
                               0, 2);
    connect(CmbTipo_Empresa, &QComboBox::activated, this, [this] { Guard([this] { pHabFinanceiro(); }); });
    fRotulo(p, "LbID_Matriz", QStringLiteral("Empresa Matriz"), 3, 2);
    DBEdID_Matriz = fControle<DBEdit>(p, "DBEdID_Matriz", 3, 2);
    DBEdID_Matriz->setDataSource(DsCli_Ad);
    DBEdID_Matriz->setDataField(QStringLiteral("ID_Matriz"));
    LbNome_Matriz = fControle<QLabel>(p, "LbNome_Matriz", 3, 3);
    LbPesqMatriz = fLink(p, "LbPesqMatriz", QStringLiteral("Pesquisar"), 3, 4);
    connect(LbPesqMatriz, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqMatrizClick(); }); });
    CodigoPesquisa matriz;
    matriz.Edit = DBEdID_Matriz;
    matriz.Nome = LbNome_Matriz;
    matriz.sSQL = QStringLiteral("SELECT P.Nome FROM Pessoas P INNER JOIN Cli_AD CA ON P.ID_Pessoa = CA.ID_Cliente"
                                 " WHERE CA.Tipo_Empresa = 1 AND P.ID_Pessoa = ");
    matriz.sCampoNome = QStringLiteral("Nome");
    pLigaCodigo(matriz);
    CmbTx_Adm = fEscolha(p, "LbTx_Adm", QStringLiteral("Taxas Administrativas"), "CmbTx_Adm", DsCli_Ad, "Tx_Adm", 4, 0,
                         {QStringLiteral("Não Aplicável"), QStringLiteral("No Boleto e NF"), QStringLiteral("No Boleto")}, 0,
                         2);
    CmbEnquadramento = fEscolha(p, "LbEnquadramento", QStringLiteral("Enquadramento Tributário"), "CmbEnquadramento",
                                DsPess_Juridica, "Enquadramento", 5, 0,
                                clients::fItensEnquadramento(),
                                0, 2);
    CmbTipo_Sociedade = fEscolha(p, "LbTipo_Sociedade", QStringLiteral("Tipo de Sociedade"), "CmbTipo_Sociedade",
                                 DsPess_Juridica, "Tipo_Sociedade", 5, 2,
                                 clients::fItensTipoSociedade(),
                                 0, 3);
    fRotulo(p, "LbDeducoes", QStringLiteral("Deduções de Impostos"), 6, 0, 4);
    const struct {
        const char* nome;
        const char* texto;
        const char* campo;
    } deducoes[] = {{"DBCkbDeducao_ISS", "ISS", "Deducao_ISS"},
                    {"DBCkbDeducao_IR", "IR", "Deducao_IR"},
                    {"DBCkbDeducao_PCC", "PIS/COFINS/CSLL", "Deducao_PCC"},
                    {"DBCkbDeducao_INSS", "INSS", "Deducao_INSS"}};
    for (int k = 0; k < 4; ++k)
        DBCkbDeducoes << fCaixa(p, deducoes[k].nome, QString::fromUtf8(deducoes[k].texto), DsCli_Ad, deducoes[k].campo, 6, k);
    DBCkbRecibo = fCaixa(p, "DBCkbRecibo", QStringLiteral("Recibo"), DsCli_Ad, "Recibo", 7, 0);
    DBCkbTributacao = fCaixa(p, "DBCkbTributacao", QStringLiteral("Tributação Dentro Município"), DsCli_Ad, "Tributacao",
                             7, 1, 2);
    connect(CmbAtendimento, &QComboBox::activated, this, [this] { Guard([this] { pHabFinanceiro(); }); });
    p.g->setRowStretch(16, 1);
}

void TFrmCadClientes::pHabFinanceiro()
{
    const clients::HabFinanceiro h = clients::fHabFinanceiro(
        fPermissao(1, 24, 2, nivRecurso, opAlterar, false, false),
        !clients::fEstadoProtecao(m_modo == 1, m_liberado).somenteLeitura, CmbAtendimento->currentIndex(),
        CmbTipo_Empresa->currentIndex());
    CmbAtendimento->setEnabled(h.contrato);
    const bool juridica = Cadastro()->FieldByName(QStringLiteral("Tipo_Pessoa"))->AsInteger() > 0;
    CmbEnquadramento->setEnabled(h.fiscais && juridica);
    CmbTipo_Sociedade->setEnabled(h.fiscais && juridica);
    for (DBCheckBox* c : DBCkbDeducoes)
        c->setEnabled(h.fiscais);
    DBCkbRecibo->setEnabled(h.fiscais);
    DBCkbTributacao->setEnabled(h.fiscais);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdDia_Vencimento, CmbVenc_APartir, CmbVenc_DiasUteis, DBEdQtde_Func,
                                                      CmbTx_Adm, DBEdEmail_Financeiro, CmbTipo_Empresa})
        pHabilita(w, h.comContrato);
    LbAlterar->setEnabled(h.comContrato && DBEdDia_Fechamento->isReadOnly());
    LbEnviarEmailFin->setEnabled(h.comContrato && !DBEdEmail_Financeiro->text().trimmed().isEmpty());
    pHabDBEdit(DBEdID_Matriz, h.matriz);
    LbPesqMatriz->setEnabled(h.matriz);
}

void TFrmCadClientes::pCarregaFinanceiro()
{
    if (!m_financeiroCarregado) {
        m_financeiroCarregado = true;
        // The closing day changes only after "Alterar".
        pHabDBEdit(DBEdDia_Fechamento, false);
        const int matriz = fInteiroCampo(CdsCli_Ad, "ID_Matriz");
        LbNome_Matriz->setText(matriz > 0 ? fExisteServer(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1")
                                                              .arg(matriz),
                                                          QStringLiteral("Nome"), QString())
                                          : QString());
    }
    pHabFinanceiro();
}

void TFrmCadClientes::LbAlterarClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente alterar o dia do fechamento da cobrança?")))
        return;
    pHabDBEdit(DBEdDia_Fechamento, true);
    DBEdDia_Fechamento->setFocus();
    LbAlterar->setEnabled(false);
}

void TFrmCadClientes::pSaiCopiaEmail()
{
    const QString lista = CdsCli_Obs->Active() && (!CdsCli_Obs->IsEmpty() || CdsCli_Obs->IsEditing())
        ? CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))->AsString()
        : DBMemoEmail_Copia->toPlainText();
    if (const std::optional<QString> errado = clients::fCopiaEmailInvalida(lista)) {
        DBMemoEmail_Copia->setFocus();
        MsgBoxAbort(QStringLiteral("E-mail inválido ") + *errado);
    }
}

void TFrmCadClientes::LbPesqMatrizClick()
{
    ClientDataSet* parceiros = DM1->CdsParceiros;
    // The partners' dataset serves as a plain search of people.
    parceiros->SetTag(0);
    const auto volta = qScopeGuard([parceiros] {
        parceiros->SetTag(19);
        parceiros->Close();
    });
    if (fPesquisar(19, parceiros,
                   FiltroPesquisa{QStringLiteral("Matrizes")},
                   QStringLiteral("Nome"), QStringLiteral("Clientes - Empresa Matriz"), 0, 1, 1)
        != mrOk)
        return;
    const QVariant id = parceiros->FieldByName(QStringLiteral("ID_Pessoa"))->Value();
    const QString nome = parceiros->FieldByName(QStringLiteral("Nome"))->AsString();
    if (fEscreveCampo(DBEdID_Matriz, id))
        LbNome_Matriz->setText(nome);
}

// --- Operacional ---------------------------------------------------------------------------------

void TFrmCadClientes::pCriaOperacional()
{
    const Pagina p = AdicionaPagina("TbsOperacional", QStringLiteral("Operacional"));
    TbsOperacional = p.w;
    const struct {
        const char* rotulo;
        const char* texto;
        const char* nome;
        const char* campo;
        DBEdit** edit;
    } meses[] = {
        {"LbMes_Cronograma", "Mês de Entrega do Próximo Cronograma de Convocação de Exames", "DBEdMes_Cronograma",
         "Mes_Cronograma", &DBEdMes_Cronograma},
        {"LbMes_Periodico", "Mês de Renovação dos Próximos Periódicos em Lote", "DBEdMes_Periodico", "Mes_Periodico",
         &DBEdMes_Periodico},
        {"LbMes_RelAnual", "Mês de Entrega do Próximo Relatório Anual", "DBEdMes_RelAnual", "Mes_RelAnual",
         &DBEdMes_RelAnual},
    };
    // Three columns of fields, the small logo in a fourth: the months side by
    // side, then the activity area and the CIPA, so that the page fits a
    // 768-pixel screen.
    for (int k = 0; k < 3; ++k) {
        DBEdit* e = fCampo<DBEdit>(p, meses[k].rotulo, QString::fromUtf8(meses[k].texto), meses[k].nome, DsCli_Ad,
                                   meses[k].campo, 0, k);
        pSoDigitos(e);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { Guard([this, e] { pSaiMes(e); }); });
        *meses[k].edit = e;
    }
    // The small logo.
    Logo = fLogoPessoa(p.w);
    Logo.fPasta = [this] {
        return QStringLiteral("Documentos\\ID_CLI%1").arg(Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger());
    };
    Logo.fArquivo = [] { return QStringLiteral("LogoTipoP.jpg"); };
    Logo.fLinha = [this] { return CdsCli_Ad; };
    // Caption, image and "Excluir" one under the other, beside the first rows.
    auto* logo = new QVBoxLayout;
    logo->setSpacing(p.g->verticalSpacing());
    logo->addWidget(MakeLabel(p.w, "LbLogo", QStringLiteral("Logotipo (P) 127 x 83")));
    logo->addWidget(Logo.ImgLogo);
    logo->addWidget(Logo.LbExcluirLogo);
    logo->addStretch(1);
    p.g->addLayout(logo, 0, 3, 5, 1);
    Logo.ImgLogo->installEventFilter(this);
    Logo.LbExcluirLogo->installEventFilter(this);

    CdsAreas_Atuacao = fListaDataSet(this, "CdsAreas_Atuacao");
    LcbAreaAtuacao = fLigaLista(fCampo<DBLookupComboBox>(p, "LbAreaAtuacao", QStringLiteral("Área de Atuação"),
                                                     "LcbAreaAtuacao", DsCli_Ad, "ID_AreaAtuacao", 1, 0),
                            CdsAreas_Atuacao, "ID_AreaAtuacao", "Descricao");
    pListaEscolha(LcbAreaAtuacao, [this] {
        if (m_modo == 0)
            return;
        pRetornaDataSetServer(CdsAreas_Atuacao, QStringLiteral("SELECT ID_AreaAtuacao, Descricao FROM Areas_Atuacao"
                                                               " WHERE Status = 0 ORDER BY Descricao"));
    });
    CmbCipa = fEscolha(p, "LbCipa", QStringLiteral("Constituição da CIPA"), "CmbCipa", DsCli_Ad, "Cipa", 1, 1,
                       {QStringLiteral("Não informado"), QStringLiteral("Implantada"), QStringLiteral("Apenas Designado")});
    connect(CmbCipa, &QComboBox::activated, this, [this] { Guard([this] { pHabOperacional(); }); });
    DBDtpDta_Cipa = fCampo<DBDataPicker>(p, "LbDta_Cipa", QStringLiteral("Data Treinamento"), "DBDtpDta_Cipa", DsCli_Ad,
                                         "Dta_Cipa", 1, 2);

    // The two alerts side by side, each half of the three columns.
    fRotulo(p, "LbAlertas", QStringLiteral("Alertas e Mensagens (POP UP)"), 2, 0, 3);
    auto* alertas = MakeNamed<QWidget>(p.w, "PnlAlertas");
    auto* ga = new QGridLayout(alertas);
    ga->setContentsMargins(0, 0, 0, 0);
    ga->setVerticalSpacing(p.g->verticalSpacing());
    p.g->addWidget(alertas, 2 * 3, 0, 2, 3);
    const Pagina a{alertas, ga};
    fRotulo(a, "LbAlerta_Atend", QStringLiteral("Alerta Antes do Atendimento"), 0, 0);
    DBMemoAlerta_Atend = fControle<DBMemo>(a, "DBMemoAlerta_Atend", 0, 0);
    DBMemoAlerta_Atend->setDataSource(DsCli_Obs);
    DBMemoAlerta_Atend->setDataField(QStringLiteral("Alerta_Atend"));
    fRotulo(a, "LbAlerta_ASO", QStringLiteral("Alerta Antes da Liberação do Atestado"), 0, 1);
    DBMemoAlerta_ASO = fControle<DBMemo>(a, "DBMemoAlerta_ASO", 0, 1);
    DBMemoAlerta_ASO->setDataSource(DsCli_Obs);
    DBMemoAlerta_ASO->setDataField(QStringLiteral("Alerta_ASO"));
    for (DBMemo* m : {DBMemoAlerta_Atend, DBMemoAlerta_ASO})
        m->setMaximumHeight(60);
    ga->setColumnStretch(0, 1);
    ga->setColumnStretch(1, 1);

    // The signatures and the use of exams still valid, two by two.
    const struct {
        const char* nome;
        const char* texto;
        const char* campo;
    } assinaturas[] = {{"DBCkbAss_MedCoord", "Assinatura Digitalizada do Médico Coordenador", "Ass_MedCoord"},
                       {"DBCkbAss_MedExam", "Assinatura Digitalizada do Médico Examinador", "Ass_MedExam"},
                       {"DBCkbAss_ProfTec", "Assinatura Digitalizada dos Profissionais Técnicos", "Ass_ProfTec"}};
    for (int k = 0; k < 3; ++k)
        DBCkbAssinaturas << fCaixa(p, assinaturas[k].nome, QString::fromUtf8(assinaturas[k].texto), DsCli_Ad,
                                   assinaturas[k].campo, 4 + k / 2, k % 2 == 0 ? 0 : 1, k % 2 == 0 ? 1 : 2);
    DBCkbAproveit_Exame = fCaixa(p, "DBCkbAproveit_Exame", QStringLiteral("Utiliza Aproveitamento de Exame dentro da Validade"),
                                 DsCli_Ad, "Aproveit_Exame", 5, 1, 2);

    fRotulo(p, "LbPPP", QStringLiteral("Perfil Profissiográfico Previdenciário - PPP"), 6, 0, 3);
    CdsReprLegal = fListaDataSet(this, "CdsReprLegal");
    LcbReprLegal = fLigaLista(fCampo<DBLookupComboBox>(p, "LbReprLegal", QStringLiteral("Representante Legal da Empresa"),
                                                   "LcbReprLegal", DsCli_PPPCfg, "ID_ReprLegal", 7, 0),
                          CdsReprLegal, "ID_ReprLegal", "Nome_ReprLegal");
    pListaEscolha(LcbReprLegal, [this] {
        if (m_modo == 0)
            return;
        pRetornaDataSetServer(CdsReprLegal,
                              QStringLiteral("SELECT C.ID_Contato AS ID_ReprLegal, P.Nome AS Nome_ReprLegal FROM Pess_Contatos C"
                                             " INNER JOIN Pessoas P ON C.ID_Contato = P.ID_Pessoa"
                                             " WHERE C.ID_Pessoa = %1 ORDER BY Nome_ReprLegal")
                                  .arg(Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger()));
    });
    CmbIni_Exposicao = fEscolha(p, "LbIni_Exposicao", QStringLiteral("Início da Exposição"), "CmbIni_Exposicao",
                                DsCli_PPPCfg, "Ini_Exposicao", 7, 1,
                                {QStringLiteral("Data de Admissão"), QStringLiteral("Obrigatoriedade 01/01/2004")});
    CmbEx_Resultados = fEscolha(p, "LbEx_Resultados", QStringLiteral("Informa Resultados dos Exames"), "CmbEx_Resultados",
                                DsCli_PPPCfg, "Ex_Resultados", 7, 2, {QStringLiteral("Sim"), QStringLiteral("Não")});
    fRotulo(p, "LbAgendamento", QStringLiteral("Agendamento"), 8, 0, 3);
    CmbSESMT_UnidAtend = fEscolha(p, "LbSESMT_UnidAtend", QStringLiteral("Unidades de Atendimento no Módulo RH"),
                                  "CmbSESMT_UnidAtend", DsCli_Ad, "SESMT_UnidAtend", 9, 0,
                                  {QStringLiteral("Nâo Exibir"), QStringLiteral("Unidades Próprias"),
                                   QStringLiteral("Próprias e Credenciadas (Contrato)"), QStringLiteral("Todos os Locais")});
    DBEdAtend_Max_Dia = fCampo<DBEdit>(p, "LbAtend_Max_Dia",
                                       QStringLiteral("Máximo de Funcionários que Poderão ser Agendados por Dia"),
                                       "DBEdAtend_Max_Dia", DsCli_Ad, "Atend_Max_Dia", 9, 1, 2);
    pSoDigitos(DBEdAtend_Max_Dia);
    pCriaDocumentos(p);
    p.g->setRowStretch(30, 1);
}

namespace {

// The medical documents a client may print on its own forms: the kind's
// column, the form model's column and document slot, the anamnesis column
// (none for the referral slip and the ASO).
const struct {
    const char* texto;
    const char* tipo;
    const char* modelo;
    int slot;
    const char* anamnese;
} kDocumentos[] = {
    {"Prontuário Médico", "Tipo_Prontuario", "ID_FrmProntuario", 31, "ID_AnamProntuario"},
    {"Exame Físico", "Tipo_ExFisico", "ID_FrmExFisico", 32, "ID_AnamExFisico"},
    {"Audiometria", "Tipo_Audio", "ID_FrmAudio", 33, "ID_AnamAudio"},
    {"Guia de Encaminhamento", "Tipo_GuiaEnc", "ID_FrmGuiaEnc", 34, nullptr},
    {"ASO", "Tipo_ASO", "ID_FrmASO", 37, nullptr},
};

} // namespace

void TFrmCadClientes::pCriaDocumentos(const Pagina& p)
{
    auto* caixa = new QGroupBox(QStringLiteral("Documentos Médicos"), p.w);
    caixa->setObjectName(QStringLiteral("GbxDocumentos"));
    GbxDocumentos = caixa;
    p.g->addWidget(caixa, 2 * 15, 0, 1, 5);
    auto* g = new QGridLayout(caixa);
    const Pagina d{caixa, g};
    fRotulo(d, "LbTipoDocumento", QStringLiteral("Tipo"), 0, 1);
    fRotulo(d, "LbModeloDocumento", QStringLiteral("Modelo"), 0, 2);
    fRotulo(d, "LbAnamneseDocumento", QStringLiteral("Anamnese"), 0, 3);
    int k = 0;
    for (const auto& doc : kDocumentos) {
        fControle<QLabel>(d, ("LbDocumento" + QByteArray::number(k)).constData(), k, 0)
            ->setText(QString::fromUtf8(doc.texto));
        auto* tipo = fControle<DBIndexComboBox>(d, ("Cmb" + QByteArray(doc.tipo)).constData(), k, 1);
        tipo->setDataSource(DsCli_Ad);
        tipo->setDataField(QString::fromLatin1(doc.tipo));
        tipo->addItems({QStringLiteral("Padrão"), QStringLiteral("Personalizado")});
        connect(tipo, &QComboBox::activated, this, [this] { Guard([this] { pHabDocumentos(); }); });
        CmbTiposDocumento << tipo;
        // The form model: the slot's forms in their order, stored as item index + 1.
        auto* modelo = fControle<DBIndexComboBox>(d, ("Cmb" + QByteArray(doc.modelo)).constData(), k, 2);
        modelo->setDataSource(DsCli_Ad);
        modelo->setDataField(QString::fromLatin1(doc.modelo));
        modelo->SetOffset(1);
        CmbModelosDocumento << modelo;
        if (doc.anamnese) {
            ClientDataSet* lista = fListaDataSet(this, ("CdsAnamnese" + QByteArray::number(k)).constData());
            CdsAnamneses << lista;
            auto* anamnese = fLigaLista(fControle<DBLookupComboBox>(d, ("Lcb" + QByteArray(doc.anamnese)).constData(), k, 3),
                                        lista, "ID_AnamCFG", "Descricao");
            anamnese->setDataSource(DsCli_Ad);
            anamnese->setDataField(QString::fromLatin1(doc.anamnese));
            const int tipoAnamnese = k;
            pListaEscolha(anamnese, [lista, tipoAnamnese] { pCarregaAnamnese(lista, tipoAnamnese); });
            LcbAnamneses << anamnese;
        }
        ++k;
    }
    // Kept hidden: the client's documents follow the provider company's settings.
    caixa->setVisible(false);
}

void TFrmCadClientes::pCarregaDocumentos()
{
    ClientDataSet* tmp = DM1->CdsTmp;
    pRetornaDataSetServer(tmp, QStringLiteral("SELECT ID_Pack, ID_Form, Descricao FROM Pack_Cfg"
                                              " WHERE ID_Pack IN (31, 32, 33, 34, 37) ORDER BY ID_Pack, ID_Form"));
    for (qsizetype k = 0; k < CmbModelosDocumento.size(); ++k) {
        DBIndexComboBox* modelo = CmbModelosDocumento[k];
        pPreencheCombo(QStringLiteral("ID_Pack = %1").arg(kDocumentos[k].slot), modelo);
        modelo->SetOffset(modelo->Offset()); // shows the row's model among the items
    }
    pFechaCDSTmp(tmp);
    for (qsizetype k = 0; k < CdsAnamneses.size(); ++k)
        pCarregaAnamnese(CdsAnamneses[k], int(k));
}

void TFrmCadClientes::pCarregaAnamnese(ClientDataSet* Lista, int iTipo)
{
    pRetornaDataSetServer(Lista, QStringLiteral("SELECT ID_AnamCFG, Descricao FROM Cfg_Anamnese WHERE Tipo_AnamCFG = %1"
                                                " ORDER BY Descricao")
                                     .arg(iTipo));
}

void TFrmCadClientes::pHabDocumentos()
{
    const bool direito = fPermissao(1, 24, 4, nivRecurso, opAlterar, false, false);
    for (qsizetype k = 0; k < CmbTiposDocumento.size(); ++k) {
        const clients::HabDocumento h = clients::fHabDocumento(direito, CmbTiposDocumento[k]->currentIndex());
        CmbTiposDocumento[k]->setEnabled(h.tipo);
        CmbModelosDocumento[k]->setEnabled(h.modelo);
        if (k < LcbAnamneses.size())
            LcbAnamneses[k]->setEnabled(h.modelo);
    }
}

void TFrmCadClientes::pSaiMes(DBEdit* Edit)
{
    if (clients::fMesValido(Edit->text().trimmed()))
        return;
    Edit->setFocus();
    MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do mês corretamente."));
}

void TFrmCadClientes::pHabOperacional()
{
    const bool direito = fPermissao(1, 24, 4, nivRecurso, opAlterar, false, false);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdMes_Cronograma, DBEdMes_Periodico, DBEdMes_RelAnual,
                                                      LcbAreaAtuacao, DBMemoAlerta_Atend, DBMemoAlerta_ASO, CmbCipa,
                                                      DBCkbAproveit_Exame, LcbReprLegal, CmbIni_Exposicao,
                                                      CmbEx_Resultados, CmbSESMT_UnidAtend, DBEdAtend_Max_Dia})
        pHabilita(w, direito);
    for (DBCheckBox* c : DBCkbAssinaturas)
        c->setEnabled(direito);
    DBDtpDta_Cipa->setEnabled(direito && CmbCipa->currentIndex() > 0);
    Logo.ImgLogo->setEnabled(direito && m_modo == 1);
    Logo.LbExcluirLogo->setEnabled(direito && !Logo.ImgLogo->pixmap().isNull());
    // The eSocial choices but the environment follow the same right.
    for (QWidget* w : std::initializer_list<QWidget*>{CmbfaixaFat, DBDtpdtInieSocial, CmbgerEveSocial, CmbgerEvS2230,
                                                      CmbprocGerEveSocial, CmbeSocial})
        w->setEnabled(direito);
    CmbtpAmb->setEnabled(false);
    pHabDocumentos();
}

void TFrmCadClientes::pCarregaOperacional()
{
    if (!m_operacionalCarregado) {
        m_operacionalCarregado = true;
        pListaAtual(CdsAreas_Atuacao, QStringLiteral("SELECT ID_AreaAtuacao, Descricao FROM Areas_Atuacao WHERE ID_AreaAtuacao = %1"),
                    fInteiroCampo(CdsCli_Ad, "ID_AreaAtuacao"));
        pListaAtual(CdsReprLegal, kSQLReprLegal + QStringLiteral(" WHERE P.ID_Pessoa = %1"),
                    fInteiroCampo(CdsCli_PPPCfg, "ID_ReprLegal"));
        pCarregaDocumentos();
        pHabOperacional();
    }
    // The logo of the client, downloaded once.
    if (m_modo == 1)
        Logo.pMostra();
    Logo.LbExcluirLogo->setEnabled(Logo.ImgLogo->isEnabled() && !Logo.ImgLogo->pixmap().isNull());
}

// --- eSocial -------------------------------------------------------------------------------------

void TFrmCadClientes::pCriaESocial()
{
    const Pagina p = AdicionaPagina("TbsESocial", QStringLiteral("eSocial"));
    TbsESocial = p.w;
    fRotulo(p, "LbParametros", QStringLiteral("Parâmetros eSocial"), 0, 0, 4);
    CmbtpAmb = fEscolha(p, "LbtpAmb", QStringLiteral("Identificação do Ambiente"), "CmbtpAmb", DsCli_Ad, "tpAmb", 1, 0,
                        {QStringLiteral("1 - Produção "), QStringLiteral("2 - Produção Restrita (Teste)")}, 1);
    CmbfaixaFat = fEscolha(p, "LbfaixaFat", QStringLiteral("Faixa de Faturamento Anual em 2016"), "CmbfaixaFat", DsCli_Ad,
                           "faixaFat", 1, 1,
                           {QStringLiteral("Superior a 78 milhões "), QStringLiteral("Igual ou Inferior a 78 milhões")}, 1);
    DBDtpdtInieSocial = fCampo<DBDataPicker>(p, "LbdtInieSocial", QStringLiteral("Data Início eSocial"),
                                             "DBDtpdtInieSocial", DsCli_Ad, "dtInieSocial", 1, 2);
    CmbgerEveSocial = fEscolha(p, "LbgerEveSocial", QStringLiteral("Método de Geração dos Eventos"), "CmbgerEveSocial",
                               DsCli_Ad, "gerEveSocial", 2, 0, {QStringLiteral("Automático"), QStringLiteral("Manual")}, 1);
    CmbgerEvS2230 = fEscolha(p, "LbgerEvS2230", QStringLiteral("Gera S-2230"), "CmbgerEvS2230", DsCli_Ad, "gerEvS2230", 2,
                             1, {QStringLiteral("Sim"), QStringLiteral("Não")});
    CmbprocGerEveSocial = fEscolha(p, "LbprocGerEveSocial", QStringLiteral("Método de Integração com eSocial"),
                                   "CmbprocGerEveSocial", DsCli_Ad, "procGerEveSocial", 2, 2,
                                   {QStringLiteral("Mensageria Q5"), QStringLiteral("Serviço de Mensageria A1 (SMA1)"),
                                    QStringLiteral("Web Service")},
                                   1);
    CmbeSocial = fEscolha(p, "LbeSocial", QStringLiteral("eSocial - Habilitado"), "CmbeSocial", DsCli_Ad, "eSocial", 3, 0,
                          {QStringLiteral("Sim"), QStringLiteral("Não")});
    BtnWebService = MakeButton(p.w, "BtnWebService", QStringLiteral("Configuração Web Service"));
    p.g->addWidget(BtnWebService, 7, 2);
    ConnectGuarded(BtnWebService, &QPushButton::clicked, this, [this] { BtnWebServiceClick(); });

    fRotulo(p, "LbCertificado", QStringLiteral("Certificado para uso do eSocial"), 4, 0, 4);
    auto* certificado = MakeNamed<QWidget>(p.w, "PnlCertificado");
    auto* gc = new QGridLayout(certificado);
    gc->setContentsMargins(0, 0, 0, 0);
    p.g->addWidget(certificado, 9, 0, 1, 4);
    Certificado = fCertificadoPessoa(certificado, gc, 0, CdsPess_Certs, DsPess_Certs);
    Certificado.LbSelecionar->installEventFilter(this);

    fRotulo(p, "LbTransmissor_Titulo", QStringLiteral("Dados do Transmissor"), 5, 0, 4);
    CmbTransmissor = fEscolha(p, "LbTransmissor", QStringLiteral("Transmissor"), "CmbTransmissor", DsCli_Ad, "Transmissor",
                              6, 0,
                              {clients::fTextoTransmissor(1), clients::fTextoTransmissor(2), clients::fTextoTransmissor(3)},
                              1);
    connect(CmbTransmissor, &QComboBox::activated, this, [this] {
        Guard([this] {
            // Another kind of transmitter: the one chosen before is dropped.
            ClientDataSet* ad = CdsCli_Ad;
            if (!ad->IsEditing())
                ad->Edit();
            ad->FieldByName(QStringLiteral("ID_Transmissor"))->Clear();
            LbNome_Transmissor->clear();
            pHabTransmissor();
        });
    });
    LbID_Transmissor = fRotulo(p, "LbID_Transmissor", QStringLiteral("Procurador"), 6, 1);
    DBEdID_Transmissor = fControle<DBEdit>(p, "DBEdID_Transmissor", 6, 1);
    DBEdID_Transmissor->setDataSource(DsCli_Ad);
    DBEdID_Transmissor->setDataField(QStringLiteral("ID_Transmissor"));
    pSoDigitos(DBEdID_Transmissor);
    LbNome_Transmissor = fControle<QLabel>(p, "LbNome_Transmissor", 6, 2);
    LbPesqTransmissor = fLink(p, "LbPesqTransmissor", QStringLiteral("Pesquisar"), 6, 3);
    connect(LbPesqTransmissor, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqTransmissorClick(); }); });
    connect(DBEdID_Transmissor, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiTransmissor(); }); });
    connect(DBEdID_Transmissor, &QLineEdit::returnPressed, this, [this] {
        if (QWidget* w = DBEdID_Transmissor->nextInFocusChain())
            w->setFocus(Qt::TabFocusReason);
    });
    LbProcuracao = fControle<QLabel>(p, "LbProcuracao", 7, 0);
    LbProcuracao->setText(QStringLiteral("Sobre Procuração Eletrônica <a href=\"https://www.gov.br/esocial/pt-br\">Clique aqui</a>"));
    LbProcuracao->setToolTip(QStringLiteral("Orientações - Procuração Eletrônica e Assinatura Digital"));
    LbProcuracao->setOpenExternalLinks(true);
    p.g->setRowStretch(30, 1);
}

void TFrmCadClientes::pHabTransmissor()
{
    const int tipo = CmbTransmissor->currentIndex() + 1;
    const bool procurador = tipo != clients::trEmpregador && CmbTransmissor->currentIndex() >= 0;
    pHabDBEdit(DBEdID_Transmissor, procurador);
    LbID_Transmissor->setText(procurador ? QStringLiteral("Procurador *") : QStringLiteral("Procurador"));
    LbPesqTransmissor->setEnabled(procurador);
    LbProcuracao->setVisible(procurador);
}

void TFrmCadClientes::pCarregaESocial()
{
    if (m_esocialCarregado)
        return;
    m_esocialCarregado = true;
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"));
    pAbreSatelite(CdsPess_Certs, id->IsNull() ? -1 : id->AsInteger(), nullptr);
    Certificado.pMostra();
    Certificado.pHabilita(fPermissao(1, 24, 4, nivRecurso, opAlterar, false, false));
    const int transmissor = fInteiroCampo(CdsCli_Ad, "ID_Transmissor");
    LbNome_Transmissor->setText(
        transmissor > 0 ? fExisteServer(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(transmissor),
                                        QStringLiteral("Nome"), QString())
                        : QString());
    m_transmissorMostrado = transmissor;
    pHabTransmissor();
    BtnWebService->setEnabled(m_modo == 1);
}

void TFrmCadClientes::pSaiTransmissor()
{
    const Field* f = DBEdID_Transmissor->field();
    const int id = f && !f->IsNull() ? f->AsInteger() : 0;
    if (id == m_transmissorMostrado)
        return;
    const int tipo = CmbTransmissor->currentIndex() + 1;
    if (id <= 0) {
        LbNome_Transmissor->clear();
        m_transmissorMostrado = id;
        return;
    }
    const QString nome = fExisteServer(clients::fSQLTransmissor(tipo, id), QStringLiteral("Nome"), QString());
    LbNome_Transmissor->setText(nome);
    if (nome.isEmpty()) {
        DBEdID_Transmissor->setFocus();
        MsgBoxAbort(clients::fTextoTransmissor(tipo) + QStringLiteral(" não encontrado ou Sem Certificado Digital"));
    }
    m_transmissorMostrado = id;
}

void TFrmCadClientes::LbPesqTransmissorClick()
{
    const int tipo = CmbTransmissor->currentIndex() + 1;
    ClientDataSet* parceiros = DM1->CdsParceiros;
    parceiros->SetTag(0);
    const auto volta = qScopeGuard([parceiros] {
        parceiros->SetTag(19);
        parceiros->Close();
    });
    if (fPesquisar(19, parceiros, clients::fFiltroTransmissor(tipo), QStringLiteral("Nome"),
                   clients::fTituloTransmissor(tipo), 0, 1, 1)
        != mrOk)
        return;
    const QVariant id = parceiros->FieldByName(QStringLiteral("ID_Pessoa"))->Value();
    const QString nome = parceiros->FieldByName(QStringLiteral("Nome"))->AsString();
    if (fEscreveCampo(DBEdID_Transmissor, id)) {
        LbNome_Transmissor->setText(nome);
        m_transmissorMostrado = id.toInt();
    }
}

void TFrmCadClientes::BtnWebServiceClick()
{
    TFrmCadCli_WebService dlg(this);
    ShowModal(&dlg);
}

void TFrmCadClientes::pValidaESocial()
{
    if (!CdsPess_Certs->Active())
        return;
    QString faltam = Certificado.fFaltas();
    const int tipo = CmbTransmissor->currentIndex() + 1;
    faltam += clients::fFaltaTransmissor(tipo, fInteiroCampo(CdsCli_Ad, "ID_Transmissor") <= 0,
                                         LbNome_Transmissor->text().isEmpty());
    if (faltam.isEmpty())
        return;
    PgcCliente->setCurrentWidget(TbsESocial);
    MsgBoxAbort(QStringLiteral("Preencha os campos obrigatórios ou inválidos:\r") + faltam);
}

// --- Pages ---------------------------------------------------------------------------------------

void TFrmCadClientes::pVisibilidadePaginas()
{
    const auto mostra = [this](QWidget* w, bool b) { PgcCliente->setTabVisible(PgcCliente->indexOf(w), b); };
    const bool clienteFinal = DM1->SQLConnQRTN->Tag() == 2;
    for (int r = 0; r < 3; ++r) {
        QWidget* pagina = std::array<QWidget*, 3>{TbsComercial, TbsFinanceiro, TbsOperacional}[r];
        const qint16 recurso = std::array<qint16, 3>{1, 2, 4}[r];
        mostra(pagina, !clienteFinal && fPermissao(1, 24, recurso, nivRecurso, opAcesso, false, false));
    }
    // A client being included has no eSocial settings yet.
    mostra(TbsESocial, m_modo == 1);
}

void TFrmCadClientes::PgcClienteChange()
{
    CursorEspera espera;
    QWidget* pagina = PgcCliente->currentWidget();
    if (pagina == TbsComercial)
        pCarregaComercial();
    else if (pagina == TbsFinanceiro)
        pCarregaFinanceiro();
    else if (pagina == TbsOperacional)
        pCarregaOperacional();
    else if (pagina == TbsESocial) {
        // The eSocial choices are loaded with the operational page.
        pCarregaOperacional();
        pCarregaESocial();
    }
}

} // namespace vemo
