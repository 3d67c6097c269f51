#include "packages/tools/UPrinc_Upload.h"

#include "packages/tools/UUploadServidor.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UPesquisa_Packs.h"
#include "packages/support/VOSystem.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace vemo::packs {

namespace {

const QString kValidar = QStringLiteral("Validar Dados");
const QString kNovaSelecao = QStringLiteral("Nova Seleção");

QString link(const QString& texto)
{
    return QStringLiteral("<a href=\"#\">%1</a>").arg(texto);
}

QString textoLink(const QLabel* l)
{
    QString t = l->text();
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return t;
}

// The establishment list, which tells the form when it is about to drop down.
class CmbLocais : public QComboBox {
public:
    explicit CmbLocais(QWidget* parent) : QComboBox(parent) { }
    std::function<void()> aoAbrir;
    void showPopup() override
    {
        if (aoAbrir)
            Guard(aoAbrir);
        QComboBox::showPopup();
    }
};

// The titles of the spreadsheet grid: the clicked one in its own colour.
const QColor kCorTitulo(0x00, 0x00, 0x80);
const QColor kCorTituloClicado(0xFF, 0x00, 0x00);

struct Campo {
    const char* nome;
    FieldType tipo;
    int tamanho;
};

void defineCampos(ClientDataSet* ds, const QList<Campo>& campos)
{
    for (const Campo& c : campos)
        ds->AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    ds->CreateDataSet();
}

QList<Campo> camposFuncionarios()
{
    using T = FieldType;
    return {{"Nome", T::String, 100},           {"Dta_Nascimento", T::Date, 0},      {"Dta_Admissao", T::Date, 0},
            {"Matricula", T::String, 15},       {"CPF", T::String, 15},              {"NIT", T::String, 15},
            {"codAmb", T::String, 30},          {"Cod_Cargo", T::String, 30},        {"Nro_CTPS", T::String, 11},
            {"Serie_CTPS", T::String, 6},       {"UF_CTPS", T::String, 2},           {"Dta_ExpedicaoCTPS", T::Date, 0},
            {"RG", T::String, 15},              {"Orgao_EmissorRG", T::String, 5},   {"UF_RG", T::String, 2},
            {"Dta_ExpedicaoRG", T::Date, 0},    {"Nro_RIC", T::Float, 0},            {"Orgao_EmissorRIC", T::String, 5},
            {"Dta_ExpedicaoRIC", T::Date, 0},   {"Nro_CNH", T::Float, 0},            {"Orgao_EmissorCNH", T::String, 5},
            {"Dta_ExpedicaoCNH", T::Date, 0},   {"Dta_ValidadeCNH", T::Date, 0},     {"CategoriaCNH", T::SmallInt, 0},
            {"Sexo", T::SmallInt, 0},           {"Est_Civil", T::SmallInt, 0},       {"Cod_Pais", T::SmallInt, 0},
            {"Cep", T::String, 8},              {"End_Nro", T::String, 5},           {"Complemento", T::String, 20},
            {"Fone", T::String, 11},            {"Email", T::String, 50},            {"Cod_Funcionario", T::Integer, 0},
            {"Vinculo", T::SmallInt, 0},        {"CodCateg", T::SmallInt, 0},        {"Deficiencia", T::SmallInt, 0},
            {"Enq_Deficiencia", T::SmallInt, 0}, {"GFIP", T::SmallInt, 0},           {"Status", T::SmallInt, 0},
            {"S2240", T::Integer, 0}};
}

QString textoValor(const QVariant& v);

// The row's values in the dataset's column order; a text column gets dates
// and numbers as the rules read them.
QVariantList valoresDe(ClientDataSet* ds, const QVariantMap& valores, const QString& erro = QString())
{
    QVariantList v;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        Field* f = ds->FieldByIndex(i);
        const QString nome = f->FieldName();
        const QVariant valor = valores.value(nome);
        if (nome == u"Erro")
            v << QVariant(erro);
        else if (f->DataType() == FieldType::String && valor.isValid() && valor.typeId() != QMetaType::QString)
            v << QVariant(textoValor(valor));
        else
            v << valor;
    }
    return v;
}

// A rejected row's values as the rules read them again (dates as typed).
QString textoValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    return v.toString();
}

const QString kEscolhaEmpresa = QStringLiteral("É obrigatório o preenchimento da empresa para onde será importado.");

} // namespace

TFrmPrinc_Upload::TFrmPrinc_Upload()
{
    SetCaption(QStringLiteral("Vemo® q5 - Upload™"));
    if (!DM1)
        DM1 = new TDM1(this);
    // The company search (CdsClientes) is served by the clients' data module
    // while the form is open.
    DM1->DMServidor->SetServerClassName(QStringLiteral("TDMClientes"));

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LbTitulo = MakeLabel(this, "LbTitulo", QStringLiteral("Upload de Dados"));
    QFont f = LbTitulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LbTitulo->setFont(f);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    topo->addWidget(LbTitulo);
    topo->addStretch();
    topo->addWidget(LbEmpresa);
    raiz->addLayout(topo);

    auto* g = new QGridLayout;
    g->addWidget(MakeLabel(this, "LbCod_Empresa", QStringLiteral("Empresa")), 0, 0);
    EdCod_Empresa = MakeNamed<QLineEdit>(this, "EdCod_Empresa");
    EdCod_Empresa->setMaximumWidth(90);
    LbPesquisaEmpresa = MakeLabel(this, "LbPesquisaEmpresa", link(QStringLiteral("Pesquisar")));
    EdNome_Empresa = MakeNamed<QLineEdit>(this, "EdNome_Empresa");
    EdNome_Empresa->setReadOnly(true);
    EdCNPJ_Empresa = MakeNamed<QLineEdit>(this, "EdCNPJ_Empresa");
    EdCNPJ_Empresa->setReadOnly(true);
    EdCNPJ_Empresa->setMaximumWidth(160);
    g->addWidget(EdCod_Empresa, 0, 1);
    g->addWidget(LbPesquisaEmpresa, 0, 2);
    g->addWidget(EdNome_Empresa, 0, 3);
    g->addWidget(EdCNPJ_Empresa, 0, 4);

    g->addWidget(MakeLabel(this, "LbFase", QStringLiteral("Fase de Importação")), 1, 0);
    CmbFaseImportacao = MakeNamed<QComboBox>(this, "CmbFaseImportacao");
    CmbFaseImportacao->addItems(fItensFaseUpload());
    CmbFaseImportacao->setCurrentIndex(-1);
    g->addWidget(CmbFaseImportacao, 1, 1, 1, 2);
    g->addWidget(MakeLabel(this, "LbLocal", QStringLiteral("Local da Lotação")), 1, 3);
    auto* locais = new CmbLocais(this);
    locais->setObjectName(QStringLiteral("DBLkpCmbLocal"));
    // A list of the company alone (or none) is loaded in full when dropped
    // down, as when a phase is chosen.
    locais->aoAbrir = [this] {
        if (DBLkpCmbLocal->count() <= 1)
            pCarregaLocais();
    };
    DBLkpCmbLocal = locais;
    g->addWidget(DBLkpCmbLocal, 1, 4);

    g->addWidget(MakeLabel(this, "LbSelecionar", QStringLiteral("Selecionar")), 2, 0);
    EdNome_Arquivo = MakeNamed<QLineEdit>(this, "EdNome_Arquivo");
    EdNome_Arquivo->setReadOnly(true);
    LbArquivo = MakeLabel(this, "LbArquivo", link(QStringLiteral("Pesquisar")));
    g->addWidget(EdNome_Arquivo, 2, 1, 1, 3);
    g->addWidget(LbArquivo, 2, 4);
    g->addWidget(MakeLabel(this, "LbDefinido", QStringLiteral("Nome Definido")), 3, 0);
    EdNome_Definido = MakeNamed<QLineEdit>(this, "EdNome_Definido");
    LbNomeDefinido = MakeLabel(this, "LbNomeDefinido", link(QStringLiteral("Abrir")));
    g->addWidget(EdNome_Definido, 3, 1, 1, 3);
    g->addWidget(LbNomeDefinido, 3, 4);
    raiz->addLayout(g);

    auto* botoes = new QHBoxLayout;
    BtnValidar = MakeButton(this, "BtnValidar", kValidar);
    BtnUpload = MakeButton(this, "BtnUpload", QStringLiteral("Upload dos Dados"));
    PrbValidacao = MakeNamed<QProgressBar>(this, "PrbValidacao");
    PrbValidacao->hide();
    botoes->addWidget(BtnValidar);
    botoes->addWidget(PrbValidacao, 1);
    botoes->addStretch();
    botoes->addWidget(BtnUpload);
    raiz->addLayout(botoes);

    PgcDados = MakeNamed<QTabWidget>(this, "PgcDados");
    TbsPlanilha = MakeNamed<QWidget>(PgcDados, "TbsPlanilha");
    GrdPlanilha = MakeNamed<QTableWidget>(TbsPlanilha, "GrdPlanilha");
    GrdPlanilha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(GrdPlanilha->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int clicada) {
        for (int c = 0; c < GrdPlanilha->columnCount(); ++c)
            if (QTableWidgetItem* t = GrdPlanilha->horizontalHeaderItem(c))
                t->setForeground(c == clicada ? kCorTituloClicado : kCorTitulo);
    });
    (new QVBoxLayout(TbsPlanilha))->addWidget(GrdPlanilha);
    TbsInconsistentes = MakeNamed<QWidget>(PgcDados, "TbsInconsistentes");
    auto* li = new QVBoxLayout(TbsInconsistentes);
    auto* linksErro = new QHBoxLayout;
    LbQuantidade = MakeLabel(TbsInconsistentes, "LbQuantidade", QString());
    LbRevalida = MakeLabel(TbsInconsistentes, "LbRevalida", link(QStringLiteral("Revalida »")));
    LbTodos = MakeLabel(TbsInconsistentes, "LbTodos", link(QStringLiteral("Todos »")));
    linksErro->addWidget(LbQuantidade);
    linksErro->addStretch();
    linksErro->addWidget(LbRevalida);
    linksErro->addWidget(LbTodos);
    DBGrdErro = MakeNamed<DBGrid>(TbsInconsistentes, "DBGrdErro");
    DBGrdErro->SetMultiSelect(true);
    li->addLayout(linksErro);
    li->addWidget(DBGrdErro);
    TbsValidados = MakeNamed<QWidget>(PgcDados, "TbsValidados");
    DBGrdOK = MakeNamed<DBGrid>(TbsValidados, "DBGrdOK");
    DBGrdOK->SetReadOnly(true);
    (new QVBoxLayout(TbsValidados))->addWidget(DBGrdOK);
    PgcDados->addTab(TbsPlanilha, QStringLiteral("Dados da Planilha"));
    // The two result pages become tabs only after a validation: till then
    // they stay hidden, never drawn over the sheet's page.
    TbsInconsistentes->hide();
    TbsValidados->hide();
    raiz->addWidget(PgcDados, 1);

    criaDatasets();
    m_dsErro = new DataSource(this);
    m_dsOK = new DataSource(this);
    DBGrdErro->setDataSource(m_dsErro);
    DBGrdOK->setDataSource(m_dsOK);

    ConnectGuarded(EdCod_Empresa, &QLineEdit::editingFinished, this, [this] { pSaiCodEmpresa(); });
    ConnectGuarded(LbPesquisaEmpresa, &QLabel::linkActivated, this, [this](const QString&) {
        if (fPesquisar(24, DM1->CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"),
                       QStringLiteral("Clientes - Empresas"), 0, 1, 1)
            != 1)
            return;
        ClientDataSet* c = DM1->CdsClientes;
        const int codigo = c->FieldByName(QStringLiteral("Cod_Cliente"))->Value().toInt();
        m_idCliente = c->FieldByName(QStringLiteral("ID_Pessoa"))->Value().toInt();
        EdCod_Empresa->setText(QString::number(codigo > 0 ? codigo : m_idCliente));
        m_codAceito = EdCod_Empresa->text();
        EdNome_Empresa->setText(c->FieldByName(QStringLiteral("Nome"))->AsString());
        EdCNPJ_Empresa->setText(EditMask::formatMaskText(QStringLiteral("99.999.999/9999-99;0; "),
                                                        c->FieldByName(QStringLiteral("Nro_Docto"))->AsString()));
        pCarregaLocais();
        pEstadoControles();
    });
    ConnectGuarded(CmbFaseImportacao, &QComboBox::activated, this, [this](int i) { pEscolheFase(i + 1); });
    ConnectGuarded(LbArquivo, &QLabel::linkActivated, this, [this](const QString&) {
        if (textoLink(LbArquivo) == u"Novo") {
            pEscolheArquivo(QString());
            return;
        }
        const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar"), gsAppPath,
                                                             QStringLiteral("Arquivos Excel 97-2003 (*.xls)"));
        if (!arquivo.isEmpty())
            pEscolheArquivo(arquivo);
    });
    ConnectGuarded(LbNomeDefinido, &QLabel::linkActivated, this, [this](const QString&) { pAbreNomeDefinido(); });
    ConnectGuarded(EdNome_Definido, &QLineEdit::returnPressed, this, [this] {
        if (LbNomeDefinido->isEnabled() && textoLink(LbNomeDefinido) == u"Abrir")
            pAbreNomeDefinido();
    });
    ConnectGuarded(BtnValidar, &QPushButton::clicked, this, [this] {
        if (BtnValidar->text() == kNovaSelecao)
            pNovaSelecao();
        else
            pValidar();
    });
    ConnectGuarded(LbRevalida, &QLabel::linkActivated, this, [this](const QString&) { pRevalida(false); });
    ConnectGuarded(LbTodos, &QLabel::linkActivated, this, [this](const QString&) { pRevalida(true); });
    ConnectGuarded(DBGrdErro, &DBGrid::dblClicked, this, [this] { pRevalida(false); });
    ConnectGuarded(BtnUpload, &QPushButton::clicked, this, [this] { pUpload(); });
    ConnectGuarded(PgcDados, &QTabWidget::currentChanged, this, [this](int) { pEstadoControles(); });
    pEstadoControles();
}

TFrmPrinc_Upload::~TFrmPrinc_Upload() = default;

void TFrmPrinc_Upload::criaDatasets()
{
    using T = FieldType;
    const auto novo = [this](const char* nome) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        return ds;
    };
    CdsLocais = novo("CdsLocais");
    CdsLotacoesOK = novo("CdsLotacoesOK");
    defineCampos(CdsLotacoesOK, {{"Descricao", T::String, 100}, {"localAmb", T::SmallInt, 0},
                                 {"Tipo_Pessoa", T::SmallInt, 0}, {"Nro_Docto", T::String, 15},
                                 {"Cep", T::String, 8}, {"End_Nro", T::String, 5}, {"Complemento", T::String, 20},
                                 {"Fone", T::String, 11}, {"CNO", T::String, 15}, {"codAmb", T::String, 30},
                                 {"ID_Estabelecimento", T::Integer, 0}, {"S1060", T::Integer, 0}});
    CdsLotacoesErro = novo("CdsLotacoesErro");
    defineCampos(CdsLotacoesErro, {{"Descricao", T::String, 100}, {"localAmb", T::SmallInt, 0},
                                   {"codAmb", T::String, 30}, {"S1060", T::Integer, 0}, {"Erro", T::String, 80}});
    CdsCargosOK = novo("CdsCargosOK");
    defineCampos(CdsCargosOK, {{"Cod_Cargo", T::String, 30}, {"Descricao", T::String, 100}});
    CdsCargosErro = novo("CdsCargosErro");
    defineCampos(CdsCargosErro, {{"Cod_Cargo", T::String, 30}, {"Descricao", T::String, 100}, {"Erro", T::String, 100}});
    CdsEstruturaOK = novo("CdsEstruturaOK");
    defineCampos(CdsEstruturaOK, {{"Dsc_Lotacao", T::String, 80}, {"codAmb", T::String, 30},
                                  {"ID_Lotacao", T::Integer, 0}, {"Dsc_Cargo", T::String, 80},
                                  {"Cod_Cargo", T::String, 30}, {"ID_Cargo", T::Integer, 0},
                                  {"Cod_CBO", T::String, 6}});
    CdsEstruturaErro = novo("CdsEstruturaErro");
    defineCampos(CdsEstruturaErro, {{"codAmb", T::String, 30}, {"Cod_Cargo", T::String, 30}, {"Erro", T::String, 80}});
    CdsFuncionariosOK = novo("CdsFuncionariosOK");
    defineCampos(CdsFuncionariosOK, camposFuncionarios());
    CdsFuncionariosErro = novo("CdsFuncionariosErro");
    // A rejected row shows what the cell held: the columns that a refused
    // value can reach are text wide enough for it (a date that is none, a
    // number that is too long); the coded columns keep their numbers.
    QList<Campo> erro = camposFuncionarios();
    for (Campo& c : erro)
        if (c.tipo != T::SmallInt || QByteArray(c.nome) == "CodCateg")
            c = Campo{c.nome, T::String, 255};
    erro << Campo{"Erro", T::String, 80};
    defineCampos(CdsFuncionariosErro, erro);
}

ClientDataSet* TFrmPrinc_Upload::CdsOK(int fase) const
{
    switch (fase) {
    case fuLotacoes: return CdsLotacoesOK;
    case fuCargos: return CdsCargosOK;
    case fuEstrutura: return CdsEstruturaOK;
    case fuFuncionarios: return CdsFuncionariosOK;
    default: return nullptr;
    }
}

ClientDataSet* TFrmPrinc_Upload::CdsErro(int fase) const
{
    switch (fase) {
    case fuLotacoes: return CdsLotacoesErro;
    case fuCargos: return CdsCargosErro;
    case fuEstrutura: return CdsEstruturaErro;
    case fuFuncionarios: return CdsFuncionariosErro;
    default: return nullptr;
    }
}

int TFrmPrinc_Upload::iFase() const
{
    return CmbFaseImportacao->currentIndex() + 1;
}

void TFrmPrinc_Upload::FormShow()
{
    // The parameters: the logged company and the logged user, who registers
    // what the upload stores.
    int posicao = 1;
    QString valor;
    pLerSQL_Where(posicao, valor, Hint(this));
    pLerSQL_Where(posicao, valor, Hint(this));
    m_idUsuario = valor.toInt();
    DM1->pRetornaDataSetServer(DM1->CdsTmp, QStringLiteral("SELECT P.Nome AS NOME_EMPRESA FROM Pessoas P"
                                                           " WHERE P.ID_Pessoa = 1"));
    LbEmpresa->setText(DM1->CdsTmp->IsEmpty() ? QString()
                                              : DM1->CdsTmp->FieldByName(QStringLiteral("NOME_EMPRESA"))->AsString());
    EdNome_Arquivo->clear();
    pNovaSelecao();
}

void TFrmPrinc_Upload::FormClose()
{
    m_tabelaAberta = false;
    m_tabela = {};
    if (DM1)
        DM1->DMServidor->SetServerClassName(QStringLiteral("TServerMethods"));
}

void TFrmPrinc_Upload::pSaiCodEmpresa()
{
    const QString codigo = EdCod_Empresa->text().trimmed();
    if (codigo == m_codAceito)
        return;
    // A code refused is said once: leaving the box again (the message
    // itself takes the focus) waits for another code.
    if (!codigo.isEmpty() && codigo == m_codRecusado)
        return;
    m_codRecusado.clear();
    if (codigo.isEmpty()) {
        EdNome_Empresa->clear();
        EdCNPJ_Empresa->clear();
        m_idCliente = 0;
        m_codAceito.clear();
        pCarregaLocais();
        pEstadoControles();
        return;
    }
    bool ok = false;
    const qint64 numero = codigo.toLongLong(&ok);
    if (ok)
        DM1->pRetornaDataSetServer(DM1->CdsTmp,
                                   QStringLiteral("SELECT C.ID_Pessoa, C.Nome, C.Cliente, C.Nro_Docto FROM Pessoas C"
                                                  " WHERE C.Cliente = 1 AND C.Cod_Cliente = :codigo"),
                                   {{QStringLiteral("codigo"), numero}});
    if (!ok || DM1->CdsTmp->IsEmpty()) {
        EdNome_Empresa->clear();
        EdCNPJ_Empresa->clear();
        m_idCliente = 0;
        m_codAceito.clear();
        m_codRecusado = codigo;
        pCarregaLocais();
        pEstadoControles();
        EdCod_Empresa->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    ClientDataSet* c = DM1->CdsTmp;
    m_idCliente = c->FieldByName(QStringLiteral("ID_Pessoa"))->Value().toInt();
    EdNome_Empresa->setText(c->FieldByName(QStringLiteral("Nome"))->AsString());
    EdCNPJ_Empresa->setText(EditMask::formatMaskText(QStringLiteral("99.999.999/9999-99;0; "),
                                                    c->FieldByName(QStringLiteral("Nro_Docto"))->AsString()));
    m_codAceito = codigo;
    pCarregaLocais();
    pEstadoControles();
}

// The client's places for the phase: the company itself (0) and its active
// work sites, each with its contract, risk map and eSocial flag; none for
// the positions.
void TFrmPrinc_Upload::pCarregaLocais()
{
    DBLkpCmbLocal->clear();
    CdsLocais->Close();
    m_clienteLocais = m_idCliente;
    if (m_idCliente == 0 || iFase() == fuCargos || iFase() < 1)
        return;
    QString sql;
    if (iFase() == fuEstrutura) {
        // Each place with its latest risk map only while that map's PPRA is
        // being drawn up.
        sql = QStringLiteral(
            "WITH Ultimos AS (SELECT DISTINCT ON (CMR.ID_Local) CMR.ID_Local, CMR.ID_MapRisco, CMR.Status_PPRA"
            " FROM Cli_MapRiscos CMR WHERE CMR.ID_Cliente = :cliente ORDER BY CMR.ID_Local, CMR.ID_MapRisco DESC)"
            " SELECT 0 AS ID_Local, CAST(:nome AS varchar(100)) AS Nome_Local,"
            " CASE WHEN U.Status_PPRA = 1 THEN U.ID_MapRisco ELSE 0 END AS ID_MapRisco,"
            " COALESCE(U.Status_PPRA, 0) AS Status_PPRA, CA.ID_Contrato, 1 AS eSocial"
            " FROM Cli_Ad CA LEFT JOIN Ultimos U ON U.ID_Local = 0 WHERE CA.ID_Cliente = :cliente"
            " UNION SELECT CL.ID_Lotacao, CL.Descricao, CASE WHEN U.Status_PPRA = 1 THEN U.ID_MapRisco ELSE 0 END,"
            " COALESCE(U.Status_PPRA, 0), CLS.ID_Contrato, 1"
            " FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
            " LEFT JOIN Ultimos U ON U.ID_Local = CL.ID_Lotacao"
            " WHERE CL.ID_Cliente = :cliente AND CL.Status = 0 ORDER BY Nome_Local");
    } else {
        sql = QStringLiteral(
            "SELECT 0 AS ID_Local, CAST(:nome AS varchar(100)) AS Nome_Local, CA.ID_MapRisco, CMR.Status_PPRA,"
            " CA.ID_Contrato, CA.eSocial FROM Cli_Ad CA"
            " LEFT JOIN Cli_MapRiscos CMR ON CA.ID_MapRisco = CMR.ID_MapRisco WHERE CA.ID_Cliente = :cliente"
            " UNION SELECT CL.ID_Lotacao, CL.Descricao, CLS.ID_MapRisco, CMR.Status_PPRA, CLS.ID_Contrato,"
            " (SELECT CA.eSocial FROM Cli_Ad CA WHERE CA.ID_Cliente = :cliente)"
            " FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
            " LEFT JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CLS.ID_MapRisco"
            " WHERE CL.ID_Cliente = :cliente AND CL.Status = 0 ORDER BY Nome_Local");
    }
    DM1->pRetornaDataSetServer(CdsLocais, sql,
                               {{QStringLiteral("cliente"), m_idCliente}, {QStringLiteral("nome"), EdNome_Empresa->text()}});
    int zero = 0;
    for (CdsLocais->First(); !CdsLocais->Eof(); CdsLocais->Next()) {
        const int id = CdsLocais->FieldByName(QStringLiteral("ID_Local"))->Value().toInt();
        if (id == 0)
            zero = DBLkpCmbLocal->count();
        DBLkpCmbLocal->addItem(CdsLocais->FieldByName(QStringLiteral("Nome_Local"))->AsString(), id);
    }
    DBLkpCmbLocal->setCurrentIndex(DBLkpCmbLocal->count() > 0 ? zero : -1);
}

int TFrmPrinc_Upload::iID_LocalEscolhido() const
{
    return DBLkpCmbLocal->currentIndex() < 0 ? -1 : DBLkpCmbLocal->currentData().toInt();
}

QVariant TFrmPrinc_Upload::localEscolhido(const char* campo) const
{
    const int id = iID_LocalEscolhido();
    if (id < 0 || !CdsLocais->Active())
        return QVariant();
    return CdsLocais->Lookup(QStringLiteral("ID_Local"), {id}, QString::fromLatin1(campo));
}

void TFrmPrinc_Upload::pEscolheFase(int fase)
{
    CmbFaseImportacao->setCurrentIndex(fase - 1);
    pCarregaLocais();
    pEstadoControles();
}

void TFrmPrinc_Upload::pEscolheArquivo(const QString& sArquivo)
{
    m_tabelaAberta = false;
    m_tabela = {};
    GrdPlanilha->clear();
    GrdPlanilha->setRowCount(0);
    GrdPlanilha->setColumnCount(0);
    EdNome_Definido->clear();
    LbNomeDefinido->setText(link(QStringLiteral("Abrir")));
    CmbFaseImportacao->setCurrentIndex(-1);
    EdNome_Arquivo->setText(sArquivo);
    LbArquivo->setText(link(sArquivo.isEmpty() ? QStringLiteral("Pesquisar") : QStringLiteral("Novo")));
    pEstadoControles();
}

void TFrmPrinc_Upload::pAbreNomeDefinido()
{
    if (textoLink(LbNomeDefinido) == u"Novo") {
        m_tabelaAberta = false;
        m_tabela = {};
        GrdPlanilha->clear();
        GrdPlanilha->setRowCount(0);
        GrdPlanilha->setColumnCount(0);
        EdNome_Definido->clear();
        CmbFaseImportacao->setCurrentIndex(-1);
        LbNomeDefinido->setText(link(QStringLiteral("Abrir")));
        pNovaSelecao();
        return;
    }
    if (EdNome_Definido->text().trimmed().isEmpty())
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do nome definido dentro da planilha."));
    TabelaXls t;
    QString erro;
    if (!fLeNomeDefinidoXls(EdNome_Arquivo->text(), EdNome_Definido->text(), t, &erro))
        MsgBoxAbort(erro);
    m_tabela = t;
    m_tabelaAberta = true;
    GrdPlanilha->setColumnCount(int(t.cabecalhos.size()));
    GrdPlanilha->setHorizontalHeaderLabels(t.cabecalhos);
    GrdPlanilha->setRowCount(int(t.linhas.size()));
    for (int l = 0; l < t.linhas.size(); ++l)
        for (int c = 0; c < t.linhas[l].size(); ++c)
            GrdPlanilha->setItem(l, c, new QTableWidgetItem(t.linhas[l][c]));
    LbNomeDefinido->setText(link(QStringLiteral("Novo")));
    pEstadoControles();
}

void TFrmPrinc_Upload::pEstadoControles()
{
    const bool livre = BtnValidar->text() == kValidar;
    const bool comLinhas = m_tabelaAberta && !m_tabela.linhas.isEmpty();
    EdCod_Empresa->setEnabled(livre);
    LbPesquisaEmpresa->setEnabled(livre);
    DBLkpCmbLocal->setEnabled(livre && (iFase() == fuLotacoes || iFase() == fuEstrutura || iFase() == fuFuncionarios));
    LbArquivo->setEnabled(livre);
    LbNomeDefinido->setEnabled(!EdNome_Arquivo->text().isEmpty());
    EdNome_Definido->setEnabled(textoLink(LbNomeDefinido) == u"Abrir" && !EdNome_Arquivo->text().isEmpty());
    CmbFaseImportacao->setEnabled(comLinhas && livre);
    BtnValidar->setEnabled(comLinhas);
    ClientDataSet* ok = CdsOK(iFase());
    BtnUpload->setEnabled(m_validado && PgcDados->currentWidget() == TbsValidados && ok && ok->RecordCount() > 0);
    ClientDataSet* erro = CdsErro(iFase());
    const bool comErros = m_validado && erro && erro->RecordCount() > 0;
    LbRevalida->setEnabled(comErros);
    LbTodos->setEnabled(comErros);
    if (erro)
        LbQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(erro->RecordCount()));
}

// Back to the state before a validation: the result tabs hidden and their
// rows discarded.
void TFrmPrinc_Upload::pNovaSelecao()
{
    m_validado = false;
    BtnValidar->setText(kValidar);
    for (int f = 1; f <= 4; ++f) {
        CdsOK(f)->EmptyDataSet();
        CdsErro(f)->EmptyDataSet();
    }
    for (QWidget* w : {TbsInconsistentes, TbsValidados}) {
        const int i = PgcDados->indexOf(w);
        if (i >= 0)
            PgcDados->removeTab(i);
        w->hide();
    }
    pEstadoControles();
}

LinhaValidada TFrmPrinc_Upload::fValida(const LinhaPlanilha& L, const ContextoUpload& C)
{
    switch (iFase()) {
    case fuLotacoes: return fValidaLotacao(L, C);
    case fuCargos: return fValidaCargo(L, C);
    case fuEstrutura:
        return fValidaEstrutura(L, C, [this](const QString& amb, const QString& cargo) -> std::optional<EstruturaCadastrada> {
            DM1->pRetornaDataSetServer(
                DM1->CdsTmp,
                QStringLiteral("SELECT CL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CG.ID_Cargo,"
                               " CG.Descricao AS Dsc_Cargo FROM Cli_Lotacoes CL LEFT JOIN Cli_Cargos CG"
                               " ON CG.ID_Cliente = :cliente AND CG.Cod_Cargo = :cargo"
                               " WHERE CL.ID_Cliente = :cliente AND CL.codAmb = :amb ORDER BY CL.ID_Lotacao LIMIT 1"),
                {{QStringLiteral("cliente"), m_idCliente}, {QStringLiteral("cargo"), cargo}, {QStringLiteral("amb"), amb}});
            ClientDataSet* t = DM1->CdsTmp;
            if (t->IsEmpty())
                return std::nullopt;
            return EstruturaCadastrada{t->FieldByName(QStringLiteral("ID_Lotacao"))->Value().toInt(),
                                       t->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString(),
                                       t->FieldByName(QStringLiteral("ID_Cargo"))->Value().toInt(),
                                       t->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString()};
        });
    default: return fValidaFuncionario(L, C);
    }
}

void TFrmPrinc_Upload::pGuardaAceita(const QVariantMap& valores)
{
    CdsOK(iFase())->AppendRecord(valoresDe(CdsOK(iFase()), valores));
    m_contexto.Aceitas.insert(fChaveAceita(iFase(), valores));
}

void TFrmPrinc_Upload::pValidar()
{
    const int fase = iFase();
    if (fase < 1) {
        CmbFaseImportacao->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da fase que você deseja importar."));
    }
    if (!m_tabelaAberta || m_tabela.cabecalhos.isEmpty() || m_tabela.linhas.isEmpty())
        MsgBoxAbort(QStringLiteral("Não existem dados na planilha para serem validados."));
    if (EdNome_Empresa->text().isEmpty() || m_idCliente == 0) {
        EdCod_Empresa->setFocus();
        MsgBoxAbort(kEscolhaEmpresa);
    }
    if (fase == fuFuncionarios) {
        if (iID_LocalEscolhido() < 0) {
            DBLkpCmbLocal->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do local da lotação para onde será importado."));
        }
        if (localEscolhido("ID_MapRisco").toInt() < 1) {
            DBLkpCmbLocal->setFocus();
            MsgBoxAbort(QStringLiteral("Local da lotação sem mapeamento de riscos."));
        }
    }
    const ChecagemCabecalho cab = fChecaCabecalho(fase, m_tabela.cabecalhos);
    if (!cab.ok) {
        if (!cab.sMsgColunas.isEmpty())
            MsgBox(cab.sMsgColunas);
        MsgBoxAbort(fMsgDivergenciaFase(fase));
    }
    if (fase == fuEstrutura) {
        if (localEscolhido("ID_Contrato").toInt() == 0)
            MsgBoxAbort(QStringLiteral("Operação abortada. A lotação atual não possui um Contrato Comercial."));
        if (localEscolhido("Status_PPRA").toInt() == 1)
            MsgBoxAbort(QStringLiteral("Operação abortada. Existe uma Elaboração do PPRA em andamento, por favor "
                                       "verifique."));
    }
    m_contexto = ContextoUpload{};
    m_contexto.iID_Local = qMax(0, iID_LocalEscolhido());
    m_contexto.bESocial = localEscolhido("eSocial").toInt() != 1;
    if (fase == fuFuncionarios) {
        DM1->pRetornaDataSetServer(DM1->CdsTmp, QStringLiteral("SELECT NroCPF_Obrig FROM Vemo_CFG WHERE ID_Empresa = 1"));
        m_contexto.bCPFObrig = !DM1->CdsTmp->IsEmpty()
                               && DM1->CdsTmp->FieldByName(QStringLiteral("NroCPF_Obrig"))->Value().toInt() == 0;
    }
    CdsOK(fase)->EmptyDataSet();
    CdsErro(fase)->EmptyDataSet();
    GrdPlanilha->setEnabled(false);
    PrbValidacao->setRange(0, int(m_tabela.linhas.size()));
    PrbValidacao->setValue(0);
    PrbValidacao->show();
    const auto fim = qScopeGuard([this] { pMostraResultado(); });
    CdsOK(fase)->DisableControls();
    CdsErro(fase)->DisableControls();
    const auto libera = qScopeGuard([this, fase] {
        CdsOK(fase)->EnableControls();
        CdsErro(fase)->EnableControls();
    });
    const QStringList colunasErro = fColunasRejeitadas(fase);
    for (int l = 0; l < m_tabela.linhas.size(); ++l) {
        LinhaPlanilha L;
        for (int c = 0; c < m_tabela.cabecalhos.size(); ++c)
            L.insert(m_tabela.cabecalhos[c], m_tabela.linhas[l].value(c));
        const LinhaValidada r = fValida(L, m_contexto);
        if (r.resultado == LinhaValidada::Aceita)
            pGuardaAceita(r.valores);
        else if (r.resultado == LinhaValidada::Rejeitada)
            CdsErro(fase)->AppendRecord(valoresDe(CdsErro(fase), r.valores, r.erro));
        if (l % 200 == 0 || l + 1 == m_tabela.linhas.size()) {
            PrbValidacao->setValue(l + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

void TFrmPrinc_Upload::pMostraResultado()
{
    const int fase = iFase();
    m_validado = true;
    BtnValidar->setText(kNovaSelecao);
    m_dsErro->SetDataSet(CdsErro(fase));
    m_dsOK->SetDataSet(CdsOK(fase));
    // The coded columns and the faults are not typed over.
    static const QHash<int, QStringList> codificadas = {
        {fuLotacoes, {"localAmb"}},
        {fuEstrutura, {"codAmb", "Cod_Cargo"}},
        {fuFuncionarios,
         {"CategoriaCNH", "Sexo", "Est_Civil", "Cod_Pais", "Vinculo", "Deficiencia", "Enq_Deficiencia", "GFIP",
          "Status"}}};
    for (const QString& c : codificadas.value(fase) + QStringList{QStringLiteral("Erro")})
        DBGrdErro->SetColumnReadOnly(c, true);
    static const char* const ordem[] = {"", "Descricao", "Descricao", "codAmb;Cod_Cargo", "Nome"};
    CdsOK(fase)->SetIndexFieldNames(QString::fromLatin1(ordem[fase]));
    const bool comErros = CdsErro(fase)->RecordCount() > 0;
    const bool comAceitas = CdsOK(fase)->RecordCount() > 0;
    if (comErros && PgcDados->indexOf(TbsInconsistentes) < 0)
        PgcDados->addTab(TbsInconsistentes, QStringLiteral("Dados Inconsistentes"));
    if (comAceitas && PgcDados->indexOf(TbsValidados) < 0)
        PgcDados->addTab(TbsValidados, QStringLiteral("Dados Validados"));
    if (comErros)
        PgcDados->setCurrentWidget(TbsInconsistentes);
    else if (comAceitas)
        PgcDados->setCurrentWidget(TbsValidados);
    GrdPlanilha->setEnabled(true);
    PrbValidacao->hide();
    pEstadoControles();
}

void TFrmPrinc_Upload::pRevalida(bool bTodos)
{
    const int fase = iFase();
    if (fase == fuEstrutura)
        MsgBoxAbort(QStringLiteral("Esta operação não é permitida para esta Fase."));
    ClientDataSet* erro = CdsErro(fase);
    ClientDataSet* ok = CdsOK(fase);
    if (!erro || erro->IsEmpty())
        return;
    erro->CheckBrowseMode();
    // The keys accepted so far.
    m_contexto.Aceitas.clear();
    for (int r = 0; r < ok->RecordCount(); ++r) {
        QVariantMap v;
        for (int i = 0; i < ok->FieldCount(); ++i)
            v.insert(ok->FieldByIndex(i)->FieldName(), ok->valueAt(r, i));
        m_contexto.Aceitas.insert(fChaveAceita(fase, v));
    }
    ContextoUpload ctx = m_contexto;
    ctx.bRevalida = true;

    QList<Bookmark> linhas;
    const QList<Bookmark> selecionadas = DBGrdErro->SelectedBookmarks();
    if (bTodos) {
        for (int r = 0; r < erro->RecordCount(); ++r)
            linhas << erro->BookmarkAt(r);
    } else if (selecionadas.size() > 1 && selecionadas.contains(erro->GetBookmark())) {
        linhas = selecionadas;
    } else {
        linhas << erro->GetBookmark();
    }
    DBGrdErro->ClearSelection();
    const QHash<QString, QString> colunas = fColunasRevalidacao(fase);
    Field* campoErro = erro->FieldByName(QStringLiteral("Erro"));
    for (const Bookmark b : linhas) {
        if (!erro->BookmarkValid(b))
            continue;
        erro->GotoBookmark(b);
        LinhaPlanilha L;
        for (auto it = colunas.begin(); it != colunas.end(); ++it)
            L.insert(it.key(), textoValor(erro->FieldByName(it.value())->Value()));
        const LinhaValidada r = fValida(L, ctx);
        if (r.resultado == LinhaValidada::Aceita) {
            pGuardaAceita(r.valores);
            ctx.Aceitas = m_contexto.Aceitas;
            erro->Delete();
        } else if (r.resultado == LinhaValidada::Rejeitada) {
            campoErro->SetReadOnly(false);
            erro->Edit();
            campoErro->SetValue(r.erro);
            erro->Post();
            campoErro->SetReadOnly(true);
        }
    }
    if (ok->RecordCount() > 0 && PgcDados->indexOf(TbsValidados) < 0)
        PgcDados->addTab(TbsValidados, QStringLiteral("Dados Validados"));
    if (erro->IsEmpty()) {
        PgcDados->removeTab(PgcDados->indexOf(TbsInconsistentes));
        TbsInconsistentes->hide();
        PgcDados->setCurrentWidget(TbsValidados);
        pEstadoControles();
    } else {
        pEstadoControles();
        MsgBox(QStringLiteral("Existem inconsistências, por favor verifique."));
    }
}

void TFrmPrinc_Upload::pUpload()
{
    if (!Confirma(QStringLiteral("Esta operação irá efetuar o upload dos dados para o Vemo® q5. Deseja realmente "
                                 "prosseguir?")))
        return;
    const int fase = iFase();
    const WirePacket dados = WirePacket::of(CdsOK(fase)->Data());
    const int local = qMax(0, iID_LocalEscolhido());
    const int mapa = localEscolhido("ID_MapRisco").toInt();
    bool ok = false;
    QString relato;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        TDMClientesUploadClient proxy(DM1->SQLConn);
        switch (fase) {
        case fuLotacoes: ok = proxy.fUpload_LotacoesPlanilha(m_idCliente, m_idUsuario, 0, dados); break;
        case fuCargos: ok = proxy.fUpload_CargosPlanilha(m_idCliente, m_idUsuario, 0, dados); break;
        case fuEstrutura:
            ok = proxy.fUpload_EstrOrganizacionalPlanilha(1, m_idCliente, local, mapa, m_idUsuario, 0, dados);
            break;
        default:
            ok = proxy.fUpload_FuncionariosPlanilha(1, m_idCliente, local, mapa, m_idUsuario, 0, dados, relato);
            break;
        }
    }
    // The employees' upload says what it did with each row.
    if (ok)
        MsgBox(relato.isEmpty() ? QStringLiteral("Operação concluida com sucesso.")
                                : QStringLiteral("Operação concluida com sucesso.\n") + relato);
    else
        MsgBox(QStringLiteral("Erro durante o processo. Contate o nosso suporte técnico."));
    // The defined name must be opened again before another validation.
    pAbreNomeDefinido();
}

} // namespace vemo::packs

using vemo::packs::TFrmPrinc_Upload;
VEMO_REGISTER_CLASS(TFrmPrinc_Upload);
