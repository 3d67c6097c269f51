#include "UGera_CNAB.h"

#include "UCta_ReceberComum.h"
#include "UFinanceiroRegras.h"

#include "bankcollection/cobranca/bkCobranca.h"

#include "core/UAplicacao.h"
#include "core/UCaminhoCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "bankcollection/cobranca/bkCampos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "core/UControlesCadastro.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;
using namespace cobranca;

namespace {

// A folder name made of the account's text: no separator nor character a
// file system refuses can take the path elsewhere.
QString nomePasta(const QString& s)
{
    QString r = s.trimmed();
    for (QChar& c : r) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.unicode() < 32)
            c = u'_';
    }
    while (r.startsWith(u'.'))
        r.remove(0, 1);
    return r.isEmpty() ? QStringLiteral("Conta") : r;
}

const char* const kFiltros[] = {"Data Vencimento", "Documento", "Lote de Fatura", "Nota Fiscal"};
const std::pair<const char*, const char*> kOrdens[] = {{"Data Vencimento", "Dta_Vencimento"},
                                                       {"Documento", "Nro_Docto"},
                                                       {"Nosso Número", "Nosso_Numero"},
                                                       {"Valor Documento", "Vlr_Liquido"},
                                                       {"Nome Cliente", "Nome_Cliente"}};

QString sqlContas()
{
    return QStringLiteral(
        "SELECT B.Nome || '  ' || CB.Cta_Numero || ' - ' || CB.Cta_Digito AS DscConta, CB.ID_CtaBancaria, CB.Cod_Banco,"
        " CB.Ag_Codigo, CB.Ag_Digito, CB.Cta_Numero, CB.Cta_Digito, CB.Ced_Codigo, CB.Ced_Digito, CB.Nro_Contrato,"
        " B.Abat_Ate, B.Uni_AbatAte, B.Dias_AbatAte, B.Abat_AteVenc, B.Uni_AbatAteVenc, B.Desc_AteVenc,"
        " B.Uni_DescAteVenc, B.Multa_AposVenc, B.Uni_MultaAposVenc, B.Juros_DiaAtraso, B.Uni_JurosDiaAtraso,"
        " B.Dias_Protestar, P.ID_Pessoa, P.Nome AS NOME_CEDENTE, P.Nro_Docto AS CNPJ, P.Tipo_Pessoa, P.Tipo_End,"
        " P.Endereco, P.End_Nro, P.Bairro, P.Cep, P.UF, M.Nome AS Nome_Municipio, P.Fone1, P.Email"
        " FROM Bancos B INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco"
        " INNER JOIN Pessoas P ON CB.ID_Correntista = P.ID_Pessoa"
        " LEFT OUTER JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio");
}

// A packet of (ID_Titulo, Parcela) rows.
DataPacket pacoteParcelas(const QList<QPair<int, int>>& parcelas)
{
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer, 0, true},
                FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt, 0, true}};
    p.rows.reserve(size_t(parcelas.size()));
    for (const auto& [t, n] : parcelas)
        p.rows.push_back(Row{t, n});
    return p;
}

} // namespace

// --- The result report ---------------------------------------------------------------------------

TQRFrmCNABProcessamento::TQRFrmCNABProcessamento(QObject* parent, int iModo, ClientDataSet* Dados,
                                                 const QString& sConta, const QString& sArquivo,
                                                 const QString& sDataProcessamento)
    : QObject(parent), m_modo(iModo), m_dados(Dados)
{
    setObjectName(QStringLiteral("QRFrmCNABProcessamento"));
    QRCNAB = new Report(this);
    QRCNAB->setObjectName(QStringLiteral("QRCNAB"));
    Report& r = *QRCNAB;
    r.SetReportTitle(QStringLiteral("Vemo® q5 - Resultado do Processamento"));
    r.SetOrientation(QPageLayout::Landscape);
    r.SetMargins(FromMm(8), FromMm(8), FromMm(8), FromMm(8));
    r.SetFirstPageHeader(true);
    r.SetLastPageFooter(true);
    r.SetPrintIfEmpty(true);
    r.SetDataSet(Dados);
    const double largura = r.Page().PaperSize().width() - FromMm(16);
    const QFont normal = ReportFont(QStringLiteral("Arial"), 8);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);
    const QFont grande = ReportFont(QStringLiteral("Arial"), 11, fsBold);
    const auto rotulo = [&](Band* b, const QString& nome, double x, double y, double w, const QString& t, const QFont& f) {
        auto* l = b->Add<ReportLabel>(nome, x, y, w, 16);
        l->SetCaption(t);
        l->SetFont(f);
        return l;
    };

    Band* cab = r.AddBand(BandType::PageHeader, QStringLiteral("BandCabecalho"), 118);
    rotulo(cab, QStringLiteral("QRLabelTitulo"), 0, 2, largura, QStringLiteral("Transferência Eletrônica de Dados  - CNAB"),
           grande)
        ->SetAlignment(Qt::AlignHCenter);
    rotulo(cab, QStringLiteral("QRLabelModo"), 0, 22, largura,
           iModo == 1 ? QStringLiteral("RESULTADO DO PROCESSAMENTO - ARQUIVO DE RETORNO")
                      : QStringLiteral("RESULTADO DO PROCESSAMENTO - ARQUIVO DE REMESSA"),
           negrito)
        ->SetAlignment(Qt::AlignHCenter);
    auto* agora = rotulo(cab, QStringLiteral("QRLabelDataHora"), largura - 200, 2, 200, QString(), normal);
    agora->SetAlignment(Qt::AlignRight);
    agora->OnPrint = [](TextControl&, QString& t) {
        t = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    const ClientDataSet* emp = DM1->CdsEmpConn;
    const QString correntista = emp && emp->Active() && emp->FindField(QStringLiteral("Nome"))
                                    ? emp->FieldByName(QStringLiteral("Nome"))->AsString()
                                    : QString();
    const std::pair<QString, QString> linhas[] = {{QStringLiteral("Conta Bancária:"), sConta},
                                                  {QStringLiteral("Nome Correntista:"), correntista},
                                                  {QStringLiteral("Nome do Arquivo:"), sArquivo},
                                                  {QStringLiteral("Data do Processamento:"), sDataProcessamento}};
    for (int i = 0; i < 4; ++i) {
        rotulo(cab, QStringLiteral("QRLabelCab%1").arg(i), 0, 44 + 16 * i, 130, linhas[i].first, negrito);
        rotulo(cab, QStringLiteral("QRLabelValor%1").arg(i), 132, 44 + 16 * i, largura - 132, linhas[i].second, normal);
    }
    // Columns: caption, field, x, width.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, w;
        bool direita;
    };
    const Coluna colunas[] = {{"Cart", "Cod_Carteira", 0, 40, false},
                              {"Nosso  Número", "Nosso_Numero", 42, 100, false},
                              {"Número Documento", "Nro_Docto", 144, 110, false},
                              {"Nome do Pagador", "Nome_Cliente", 256, 220, false},
                              {"Vencimento", "Dta_Vencimento", 480, 70, false},
                              {"Valor", "Vlr_Liquido", 552, 90, true},
                              {"Despesas Cobrança", "Vlr_TxBancoBx", 646, 110, true},
                              {"Ocorrência", "Dsc_TipoOperacao", 766, 80, false},
                              {"Data Crédito", "Dta_Credito", 850, 76, false},
                              {"Valor Crédito", "Vlr_Credito", 928, 100, true}};
    Band* cols = r.AddBand(BandType::ColumnHeader, QStringLiteral("BandColunas"), 18);
    Band* det = r.AddBand(BandType::Detail, QStringLiteral("BandDetalhe"), 16);
    for (const Coluna& c : colunas) {
        auto* l = rotulo(cols, QStringLiteral("QRLabel") + QString::fromLatin1(c.campo), c.x, 1, c.w,
                         QString::fromUtf8(c.titulo), negrito);
        if (c.direita)
            l->SetAlignment(Qt::AlignRight);
        const QString campo = QString::fromLatin1(c.campo);
        auto* t = det->Add<ReportLabel>(QStringLiteral("QRDBText") + campo, c.x, 0, c.w, 16);
        t->SetFont(normal);
        if (c.direita)
            t->SetAlignment(Qt::AlignRight);
        t->OnPrint = [this, campo](TextControl&, QString& s) {
            s.clear();
            const Field* f = m_dados->FindField(campo);
            if (campo == QLatin1String("Nro_Docto")) {
                s = fNumeroTexto(f ? f->Value() : QVariant());
                if (m_modo == 0)
                    s += u'-' + fTextoLinha(m_dados, "Parcela");
                return;
            }
            if (campo == QLatin1String("Dsc_TipoOperacao")) {
                if (m_modo == 1) {
                    const Field* ocorrencia = m_dados->FindField(QStringLiteral("ID_BancOcorrencia"));
                    s = fTextoOcorrenciaRelatorio(fInteiroLinha(m_dados, "Tipo_Operacao"),
                                                  ocorrencia && !ocorrencia->IsNull(),
                                                  fCodigoOcorrencia(fTextoLinha(m_dados, "Cod_Comando"),
                                                                    fTextoLinha(m_dados, "Cod_Ocorrencia")));
                }
                return;
            }
            if (!f || f->IsNull())
                return;
            if (campo.startsWith(QLatin1String("Vlr_")))
                s = fTextoMoeda(f->AsCurrency());
            else if (campo.startsWith(QLatin1String("Dta_")))
                s = f->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (campo == QLatin1String("Nosso_Numero"))
                s = fNumeroTexto(f->Value());
            else
                s = f->AsString();
        };
    }
    Band* resumo = r.AddBand(BandType::Summary, QStringLiteral("BandResumo"), 132);
    const char* const somas[] = {"Quantidade:", "Valor Total:", "Despesas Cobrança:", "Valor à Receber:",
                                 "Valor Crédito:"};
    for (int i = 0; i < 5; ++i) {
        const double x = 200.0 * i;
        rotulo(resumo, QStringLiteral("QRLabelSoma%1").arg(i), x, 8, 110, QString::fromUtf8(somas[i]), negrito);
        auto* v = rotulo(resumo, QStringLiteral("QRLabelTotal%1").arg(i), x, 26, 180, QString(), normal);
        v->OnPrint = [this, i](TextControl&, QString& s) {
            const TotaisCNAB t = Totais();
            s = i == 0   ? QString::number(t.iQuantidade)
                : i == 1 ? fTextoMoeda(t.vTotal)
                : i == 2 ? fTextoMoeda(t.vDespesas)
                : i == 3 ? fTextoMoeda(t.vReceber())
                         : fTextoMoeda(t.vCredito);
        };
    }
    auto* aviso = rotulo(resumo, QStringLiteral("QRLabelOcorrenciasDesconhecidas"), 0, 46, largura, QString(), negrito);
    aviso->OnPrint = [this](TextControl&, QString& s) { s = fAvisoOcorrenciasDesconhecidas(Totais().sOcorrenciasDesconhecidas); };
    auto* semBaixa = rotulo(resumo, QStringLiteral("QRLabelCreditosSemBaixa"), 0, 64, largura, QString(), negrito);
    semBaixa->SetHeight(32);
    semBaixa->SetWordWrap(true);
    semBaixa->OnPrint = [this](TextControl&, QString& s) {
        const TotaisCNAB t = Totais();
        s = fAvisoCreditosSemBaixa(t.sSemBaixa, t.vCreditosSemBaixa, t.vSemBaixa);
    };
    auto* semValor = rotulo(resumo, QStringLiteral("QRLabelLiquidacoesSemValor"), 0, 98, largura, QString(), negrito);
    semValor->SetHeight(32);
    semValor->SetWordWrap(true);
    semValor->OnPrint = [this](TextControl&, QString& s) { s = fAvisoLiquidacoesSemValor(Totais().sSemValor); };
    Band* rod = r.AddBand(BandType::PageFooter, QStringLiteral("BandRodape"), 18);
    auto* pagina = rod->Add<ReportLabel>(QStringLiteral("QRLabelPagina"), largura - 200, 0, 200, 16);
    pagina->SetFont(normal);
    pagina->SetAlignment(Qt::AlignRight);
    pagina->OnPrintContext = [this](TextControl&, PrintContext& ctx, QString& s) {
        s = QStringLiteral("Página %1 de %2").arg(ctx.PageNumber()).arg(Tag(QRCNAB));
    };
}

TotaisCNAB TQRFrmCNABProcessamento::Totais() const
{
    TotaisCNAB t;
    if (!m_dados || !m_dados->Active())
        return t;
    const Field* liquido = m_dados->FindField(QStringLiteral("Vlr_Liquido"));
    const Field* taxa = m_dados->FindField(QStringLiteral("Vlr_TxBancoBx"));
    const Field* credito = m_dados->FindField(QStringLiteral("Vlr_Credito"));
    const Field* ocorrencia = m_dados->FindField(QStringLiteral("ID_BancOcorrencia"));
    const Field* codigo = m_dados->FindField(QStringLiteral("Cod_Ocorrencia"));
    const Field* comando = m_dados->FindField(QStringLiteral("Cod_Comando"));
    const Field* semBaixa = m_dados->FindField(QStringLiteral("Sem_Baixa"));
    const Field* semValor = m_dados->FindField(QStringLiteral("Sem_Valor"));
    const Field* nosso = m_dados->FindField(QStringLiteral("Nosso_Numero"));
    const Field* documento = m_dados->FindField(QStringLiteral("Nro_Docto"));
    const Field* parcela = m_dados->FindField(QStringLiteral("Parcela"));
    for (int i = 0; i < m_dados->RecordCount(); ++i) {
        const auto moeda = [this, i](const Field* f) {
            const QVariant v = f ? m_dados->valueAt(i, f->Index()) : QVariant();
            return v.isValid() && !v.isNull() ? v.value<Currency>() : Currency();
        };
        ++t.iQuantidade;
        t.vTotal += moeda(liquido);
        t.vDespesas += moeda(taxa);
        if (m_modo != 1)
            continue;
        t.vCredito += moeda(credito);
        const auto texto = [this, i](const Field* f) { return f ? m_dados->valueAt(i, f->Index()).toString() : QString(); };
        const QString cod = fCodigoOcorrencia(texto(comando), texto(codigo));
        const QVariant id = ocorrencia ? m_dados->valueAt(i, ocorrencia->Index()) : QVariant();
        if (!cod.isEmpty() && (!id.isValid() || id.isNull()))
            t.sOcorrenciasDesconhecidas << cod;
        QString nome = fDocumentoParcela(texto(documento), texto(parcela));
        if (nome.isEmpty())
            nome = QStringLiteral("nosso número ") + fNumeroTexto(nosso ? m_dados->valueAt(i, nosso->Index()) : QVariant());
        if (semValor && m_dados->valueAt(i, semValor->Index()).toInt() == 1) {
            t.sSemValor << nome;
        } else if (semBaixa && m_dados->valueAt(i, semBaixa->Index()).toInt() == 1) {
            t.sSemBaixa << nome;
            t.vCreditosSemBaixa << moeda(credito);
            t.vSemBaixa += moeda(credito);
        }
    }
    return t;
}

// --- The form ------------------------------------------------------------------------------------

TFrmGera_CNAB::TFrmGera_CNAB(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmGera_CNAB"));
    SetCaption(QStringLiteral("Vemo® q5 - Transferência Eletrônica de Dados - CNAB"));
    CdsCta_Operacao = fConjuntoForm(this, "CdsCta_Operacao");
    CdsFiltro = fConjuntoForm(this, "CdsFiltro");
    CdsFiltro->AddField(QStringLiteral("Dta_Inicial"), FieldType::Date);
    CdsFiltro->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    CdsFiltro->CreateDataSet();
    CdsFiltro->Append();
    CdsCta_Receber = fConjuntoForm(this, "CdsCta_Receber");
    CdsSelecao = fConjuntoForm(this, "CdsSelecao");
    CdsRetorno = fConjuntoForm(this, "CdsRetorno");
    CdsBanc_OcorRetorno = fConjuntoForm(this, "CdsBanc_OcorRetorno");

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LbModulo = MakeLabel(this, "LbModulo", QString());
    LbModulo->hide();
    LbTitulo = fTituloJanela(this, QStringLiteral("Transferência Eletrônica de Dados - CNAB"));
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    topo->addWidget(LbTitulo);
    topo->addStretch(1);
    topo->addWidget(LbEmpresa);
    raiz->addLayout(topo);

    auto* conta = new QHBoxLayout;
    LbConta = MakeLabel(this, "LbConta", QStringLiteral("Conta Bancária"));
    LbConta->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LcbConta = MakeNamed<DBLookupComboBox>(this, "LcbConta");
    LcbConta->SetListDataSet(CdsCta_Operacao);
    LcbConta->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    LcbConta->SetListField(QStringLiteral("DscConta"));
    LcbConta->setMinimumWidth(420);
    conta->addWidget(LbConta);
    conta->addWidget(LcbConta);
    conta->addStretch(1);
    raiz->addLayout(conta);

    PgcCNAB = MakeNamed<QTabWidget>(this, "PgcCNAB");
    raiz->addWidget(PgcCNAB, 1);
    pCriaSelecao();
    pCriaRemessa();
    pCriaRetorno();

    connect(LcbConta, &DBLookupComboBox::dropDown, this, [this] {
        Guard([this] {
            if (CdsCta_Operacao->RecordCount() <= 1)
                pCarregaContas(true);
        });
    });
    connect(LcbConta, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Guard([this] {
            if (ModoRetorno())
                pContaRetornoEscolhida();
        });
    });
    connect(LbConta, &QLabel::linkActivated, this, [this](const QString&) { Guard([this] { pSelecionarOutraConta(); }); });
    for (DBGrid* g : {DBGridTitulos, DBGridSelecao, DBGridArq_Retorno})
        g->installEventFilter(this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmGera_CNAB::~TFrmGera_CNAB() = default;

bool TFrmGera_CNAB::ModoRetorno() const
{
    return Tag(LbModulo) == 1;
}

void TFrmGera_CNAB::pCriaSelecao()
{
    TabTitulos = new QWidget(PgcCNAB);
    TabTitulos->setObjectName(QStringLiteral("TabTitulos"));
    auto* v = new QVBoxLayout(TabTitulos);
    PnlFiltros = new QWidget(TabTitulos);
    PnlFiltros->setObjectName(QStringLiteral("PnlFiltros"));
    auto* g = new QGridLayout(PnlFiltros);
    g->addWidget(MakeLabel(PnlFiltros, "LbFiltro", QStringLiteral("Filtrar Por")), 0, 0);
    CmbFiltro = MakeNamed<QComboBox>(PnlFiltros, "CmbFiltro");
    for (const char* f : kFiltros)
        CmbFiltro->addItem(QString::fromUtf8(f));
    g->addWidget(CmbFiltro, 1, 0);
    auto* ds = new DataSource(CdsFiltro, this);
    LbInicial = MakeLabel(PnlFiltros, "LbInicial", QStringLiteral("Data Inicial"));
    LbFinal = MakeLabel(PnlFiltros, "LbFinal", QStringLiteral("Data Final"));
    DtpInicial = MakeNamed<DBDataPicker>(PnlFiltros, "DtpInicial");
    DtpInicial->setDataSource(ds);
    DtpInicial->setDataField(QStringLiteral("Dta_Inicial"));
    DtpFinal = MakeNamed<DBDataPicker>(PnlFiltros, "DtpFinal");
    DtpFinal->setDataSource(ds);
    DtpFinal->setDataField(QStringLiteral("Dta_Final"));
    EdNroInicial = MakeNamed<QLineEdit>(PnlFiltros, "EdNroInicial");
    EdNroFinal = MakeNamed<QLineEdit>(PnlFiltros, "EdNroFinal");
    for (QLineEdit* e : {EdNroInicial, EdNroFinal})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}")), e));
    g->addWidget(LbInicial, 0, 1);
    g->addWidget(DtpInicial, 1, 1);
    g->addWidget(EdNroInicial, 1, 1);
    g->addWidget(LbFinal, 0, 2);
    g->addWidget(DtpFinal, 1, 2);
    g->addWidget(EdNroFinal, 1, 2);
    g->addWidget(MakeLabel(PnlFiltros, "LbOrdem", QStringLiteral("Ordenado Por")), 0, 3);
    CmbOrdem = MakeNamed<QComboBox>(PnlFiltros, "CmbOrdem");
    for (const auto& [t, c] : kOrdens)
        CmbOrdem->addItem(QString::fromUtf8(t), QString::fromLatin1(c));
    g->addWidget(CmbOrdem, 1, 3);
    BtnPesquisa = MakeButton(PnlFiltros, "BtnPesquisa", QStringLiteral("Pesquisa"));
    g->addWidget(BtnPesquisa, 1, 4);
    g->setColumnStretch(5, 1);
    v->addWidget(PnlFiltros);

    auto* meio = new QHBoxLayout;
    DBGridTitulos = MakeNamed<DBGrid>(TabTitulos, "DBGridTitulos");
    DBGridTitulos->setDataSource(new DataSource(CdsCta_Receber, DBGridTitulos));
    DBGridTitulos->SetReadOnly(true);
    DBGridTitulos->SetMultiSelect(true);
    DBGridSelecao = MakeNamed<DBGrid>(TabTitulos, "DBGridSelecao");
    DBGridSelecao->setDataSource(new DataSource(CdsSelecao, DBGridSelecao));
    DBGridSelecao->SetReadOnly(true);
    auto* botoes = new QVBoxLayout;
    BtnAdicionar = MakeButton(TabTitulos, "BtnAdicionar", QStringLiteral("Adicionar »"));
    BtnTodos = MakeButton(TabTitulos, "BtnTodos", QStringLiteral("Todos »"));
    BtnRemover = MakeButton(TabTitulos, "BtnRemover", QStringLiteral("« Remover"));
    BtnRemoverTodos = MakeButton(TabTitulos, "BtnRemoverTodos", QStringLiteral("« Todos"));
    botoes->addStretch(1);
    for (QPushButton* b : {BtnAdicionar, BtnTodos, BtnRemover, BtnRemoverTodos})
        botoes->addWidget(b);
    botoes->addStretch(1);
    meio->addWidget(DBGridTitulos, 1);
    meio->addLayout(botoes);
    meio->addWidget(DBGridSelecao, 1);
    v->addLayout(meio, 1);
    auto* rod = new QHBoxLayout;
    LbQuantidade = MakeLabel(TabTitulos, "LbQuantidade", QStringLiteral("Quantidade: 0"));
    LbTotal = MakeLabel(TabTitulos, "LbTotal", QStringLiteral("Total: ") + fTextoMoeda(Currency()));
    BtnProximaFase = MakeButton(TabTitulos, "BtnProximaFase", QStringLiteral("Ir para Próxima Fase »"));
    rod->addStretch(1);
    rod->addWidget(LbQuantidade);
    rod->addSpacing(30);
    rod->addWidget(LbTotal);
    rod->addSpacing(30);
    rod->addWidget(BtnProximaFase);
    v->addLayout(rod);
    PgcCNAB->addTab(TabTitulos, QStringLiteral("Títulos "));

    connect(CmbFiltro, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool datas = i == 0;
        DtpInicial->setVisible(datas);
        DtpFinal->setVisible(datas);
        EdNroInicial->setVisible(!datas);
        EdNroFinal->setVisible(!datas);
        LbInicial->setText(datas ? QStringLiteral("Data Inicial") : QStringLiteral("Número Inicial"));
        LbFinal->setText(datas ? QStringLiteral("Data Final") : QStringLiteral("Número Final"));
    });
    connect(CmbOrdem, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Guard([this] {
            if (CdsCta_Receber->Active())
                CdsCta_Receber->SetIndexFieldNames(CmbOrdem->currentData().toString());
        });
    });
    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { pPesquisa(); });
    ConnectGuarded(BtnAdicionar, &QPushButton::clicked, this, [this] { pAdicionar(false); });
    ConnectGuarded(BtnTodos, &QPushButton::clicked, this, [this] { pAdicionar(true); });
    ConnectGuarded(BtnRemover, &QPushButton::clicked, this, [this] { pRemover(false); });
    ConnectGuarded(BtnRemoverTodos, &QPushButton::clicked, this, [this] { pRemover(true); });
    ConnectGuarded(BtnProximaFase, &QPushButton::clicked, this, [this] { pProximaFase(); });
    connect(DBGridTitulos, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (CdsCta_Receber->Active() && !CdsCta_Receber->IsEmpty())
                pAdicionar(false);
        });
    });
    connect(DBGridSelecao, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (CdsSelecao->Active() && !CdsSelecao->IsEmpty())
                pRemover(false);
        });
    });
}

void TFrmGera_CNAB::pCriaRemessa()
{
    TabRemessa = new QWidget(PgcCNAB);
    TabRemessa->setObjectName(QStringLiteral("TabRemessa"));
    auto* g = new QGridLayout(TabRemessa);
    LbQtdeRemessa = MakeLabel(TabRemessa, "LbQtdeRemessa", QString());
    LbValorRemessa = MakeLabel(TabRemessa, "LbValorRemessa", QString());
    LbDataRemessa = MakeLabel(TabRemessa, "LbDataRemessa", QString());
    g->addWidget(MakeLabel(TabRemessa, "LbQtde", QStringLiteral("Quantidade")), 0, 0);
    g->addWidget(LbQtdeRemessa, 0, 1);
    g->addWidget(MakeLabel(TabRemessa, "LbValor", QStringLiteral("Valor Total")), 1, 0);
    g->addWidget(LbValorRemessa, 1, 1);
    g->addWidget(MakeLabel(TabRemessa, "LbData", QStringLiteral("Data Remessa")), 2, 0);
    g->addWidget(LbDataRemessa, 2, 1);
    LbNomeArquivo = MakeLabel(TabRemessa, "LbNomeArquivo", QStringLiteral("Nome do Arquivo"));
    EdArquivo_Remessa = MakeNamed<QLineEdit>(TabRemessa, "EdArquivo_Remessa");
    EdArquivo_Remessa->setReadOnly(true);
    g->addWidget(LbNomeArquivo, 3, 0);
    g->addWidget(EdArquivo_Remessa, 3, 1, 1, 2);
    BtnGerarArquivo = MakeButton(TabRemessa, "BtnGerarArquivo", QStringLiteral("Gerar Arquivo"));
    BtnResultadoRemessa = MakeButton(TabRemessa, "BtnResultadoRemessa", QStringLiteral("Resultado"));
    BtnVoltar = MakeButton(TabRemessa, "BtnVoltar", QStringLiteral("« Retornar Fase Anterior"));
    g->addWidget(BtnGerarArquivo, 4, 1);
    g->addWidget(BtnResultadoRemessa, 4, 2);
    g->addWidget(BtnVoltar, 5, 0);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
    PgcCNAB->addTab(TabRemessa, QStringLiteral("Arquivo Remessa"));
    ConnectGuarded(BtnGerarArquivo, &QPushButton::clicked, this, [this] { pGerarArquivo(); });
    ConnectGuarded(BtnResultadoRemessa, &QPushButton::clicked, this, [this] { pResultado(0); });
    ConnectGuarded(BtnVoltar, &QPushButton::clicked, this, [this] { pVoltar(); });
}

void TFrmGera_CNAB::pCriaRetorno()
{
    TabRetorno = new QWidget(PgcCNAB);
    TabRetorno->setObjectName(QStringLiteral("TabRetorno"));
    auto* v = new QVBoxLayout(TabRetorno);
    auto* cima = new QHBoxLayout;
    FileListBox1 = MakeNamed<QListWidget>(TabRetorno, "FileListBox1");
    FileListBox1->setMaximumHeight(140);
    auto* lado = new QVBoxLayout;
    EdArquivo_Retorno = MakeNamed<QLineEdit>(TabRetorno, "EdArquivo_Retorno");
    EdArquivo_Retorno->setReadOnly(true);
    BtnSelecionar = MakeButton(TabRetorno, "BtnSelecionar", QStringLiteral("Selecionar"));
    BtnProcArquivo = MakeButton(TabRetorno, "BtnProcArquivo", QStringLiteral("Processar Arquivo"));
    BtnResultadoRetorno = MakeButton(TabRetorno, "BtnResultadoRetorno", QStringLiteral("Resultado"));
    lado->addWidget(MakeLabel(TabRetorno, "LbArquivo", QStringLiteral("Arquivo de Retorno")));
    auto* linha = new QHBoxLayout;
    linha->addWidget(EdArquivo_Retorno, 1);
    linha->addWidget(BtnSelecionar);
    lado->addLayout(linha);
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(BtnProcArquivo);
    acoes->addWidget(BtnResultadoRetorno);
    acoes->addStretch(1);
    lado->addLayout(acoes);
    lado->addStretch(1);
    cima->addWidget(FileListBox1, 1);
    cima->addLayout(lado, 2);
    v->addLayout(cima);
    DBGridArq_Retorno = MakeNamed<DBGrid>(TabRetorno, "DBGridArq_Retorno");
    DBGridArq_Retorno->setDataSource(new DataSource(CdsRetorno, DBGridArq_Retorno));
    DBGridArq_Retorno->SetReadOnly(true);
    DBGridArq_Retorno->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole || !CdsRetorno->Active())
            return {};
        // A line without its instalment, and a credit that settled nothing,
        // in red as the report names them.
        const Field* t = CdsRetorno->FindField(QStringLiteral("ID_Titulo"));
        const Field* semBaixa = CdsRetorno->FindField(QStringLiteral("Sem_Baixa"));
        const bool marcada = (t && CdsRetorno->valueAt(row, t->Index()).isNull())
                             || (semBaixa && CdsRetorno->valueAt(row, semBaixa->Index()).toInt() == 1);
        return marcada ? QVariant(QColor(255, 0, 0)) : QVariant();
    });
    v->addWidget(DBGridArq_Retorno, 1);
    PgcCNAB->addTab(TabRetorno, QStringLiteral("Arquivo de Retorno"));
    ConnectGuarded(BtnSelecionar, &QPushButton::clicked, this, [this] {
        if (ContaEscolhida() == 0) {
            LcbConta->setFocus();
            MsgBoxAbort(QStringLiteral("é obrigatório o preenchimento da Conta Bancária."));
        }
        const QString arquivo = QFileDialog::getOpenFileName(
            this, QStringLiteral("Arquivo de Retorno"), PastaConta(QStringLiteral("RETORNO")),
            QStringLiteral("Arquivos  (*.RET)(*.RET *.ret);;Arquivos  (*.TXT)(*.TXT *.txt)"));
        if (!arquivo.isEmpty())
            EdArquivo_Retorno->setText(QDir::toNativeSeparators(arquivo));
    });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        EdArquivo_Retorno->setText(
            QDir::toNativeSeparators(QDir(PastaConta(QStringLiteral("RETORNO"))).filePath(item->text())));
    });
    ConnectGuarded(BtnProcArquivo, &QPushButton::clicked, this, [this] {
        if (BtnProcArquivo->text() == QLatin1String("Novo Arquivo"))
            pNovoArquivo();
        else
            pProcessarArquivo();
    });
    ConnectGuarded(BtnResultadoRetorno, &QPushButton::clicked, this, [this] { pResultado(1); });
}

void TFrmGera_CNAB::FormShow()
{
    LbEmpresa->setText(fTextoLinha(DM1->CdsEmpConn, "Nome"));
    m_servidor = fDtaDBServer();
    CdsFiltro->Edit();
    CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(m_servidor.date());
    CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(m_servidor.date());
    CdsFiltro->Post();
    pCarregaContas(false);
    CmbFiltro->setCurrentIndex(0);
    CmbOrdem->setCurrentIndex(0);
    EdNroInicial->hide();
    EdNroFinal->hide();
    m_total = Currency();
    const bool retorno = ModoRetorno();
    PgcCNAB->setTabVisible(0, !retorno);
    PgcCNAB->setTabVisible(1, false);
    PgcCNAB->setTabVisible(2, retorno);
    PgcCNAB->setCurrentIndex(retorno ? 2 : 0);
    if (retorno) {
        LbTitulo->setText(QStringLiteral("Processamento do Arquivo de Retorno"));
        PnlFiltros->hide();
        BtnResultadoRetorno->hide();
    }
    LbNomeArquivo->hide();
    EdArquivo_Remessa->hide();
    BtnResultadoRemessa->hide();
    pAtualizaTotais();
}

bool TFrmGera_CNAB::eventFilter(QObject* watched, QEvent* event)
{
    auto* grade = qobject_cast<DBGrid*>(watched);
    if (grade && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & Qt::ControlModifier) {
            if (k->key() == Qt::Key_Delete)
                return true;
            const ClientDataSet* dados = grade == DBGridTitulos ? CdsCta_Receber
                                         : grade == DBGridSelecao ? CdsSelecao
                                                                  : CdsRetorno;
            if (k->key() == Qt::Key_C && dados->Active() && !dados->IsEmpty()) {
                Guard([grade] {
                    MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
                    pCopiaGridClipboard(grade, true);
                });
                return true;
            }
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmGera_CNAB::FormClose()
{
    for (ClientDataSet* c : {CdsCta_Operacao, CdsCta_Receber, CdsSelecao, CdsRetorno, CdsBanc_OcorRetorno})
        c->Close();
}

void TFrmGera_CNAB::pCarregaContas(bool bTodas)
{
    const ClientDataSet* emp = DM1->CdsEmpConn;
    pRetornaDataSetServer(CdsCta_Operacao,
                          sqlContas()
                              + (bTodas ? QStringLiteral(" WHERE ")
                                              + fFiltroCta_Bancarias(QString::number(fEmpresaLogada()),
                                                                     fTextoLinha(emp, "Nro_Docto"))
                                              + QStringLiteral(" AND CB.Cod_Banco IS NOT NULL ORDER BY DscConta")
                                        : QStringLiteral(" WHERE CB.ID_CtaBancaria = -1")));
}

int TFrmGera_CNAB::ContaEscolhida() const
{
    const QVariant k = LcbConta->KeyValue();
    return k.isValid() && !k.isNull() ? k.toInt() : 0;
}

void TFrmGera_CNAB::pEscolheConta(int iID_CtaBancaria)
{
    if (CdsCta_Operacao->RecordCount() <= 1)
        pCarregaContas(true);
    LcbConta->SetKeyValue(iID_CtaBancaria);
    if (ModoRetorno())
        pContaRetornoEscolhida();
}

ContaRemessa TFrmGera_CNAB::ContaAtual() const
{
    ContaRemessa c;
    const int id = ContaEscolhida();
    if (id == 0 || !CdsCta_Operacao->Locate(QStringLiteral("ID_CtaBancaria"), id))
        return c;
    const ClientDataSet* o = CdsCta_Operacao;
    c.iID_CtaBancaria = id;
    c.sCod_Banco = fTextoLinha(o, "Cod_Banco");
    c.sAg_Codigo = fTextoLinha(o, "Ag_Codigo");
    c.sAg_Digito = fTextoLinha(o, "Ag_Digito");
    c.sCta_Numero = fTextoLinha(o, "Cta_Numero");
    c.sCta_Digito = fTextoLinha(o, "Cta_Digito");
    c.sCed_Codigo = fTextoLinha(o, "Ced_Codigo");
    c.sCed_Digito = fTextoLinha(o, "Ced_Digito");
    c.sNro_Contrato = fNumeroTexto(o->FieldByName(QStringLiteral("Nro_Contrato"))->Value());
    c.vAbat_Ate = fMoedaCampo(o, "Abat_Ate");
    c.vAbat_AteVenc = fMoedaCampo(o, "Abat_AteVenc");
    c.vDesc_AteVenc = fMoedaCampo(o, "Desc_AteVenc");
    c.vMulta_AposVenc = fMoedaCampo(o, "Multa_AposVenc");
    c.vJuros_DiaAtraso = fMoedaCampo(o, "Juros_DiaAtraso");
    c.iUni_AbatAte = fInteiroLinha(o, "Uni_AbatAte");
    c.iUni_AbatAteVenc = fInteiroLinha(o, "Uni_AbatAteVenc");
    c.iUni_DescAteVenc = fInteiroLinha(o, "Uni_DescAteVenc");
    c.iUni_MultaAposVenc = fInteiroLinha(o, "Uni_MultaAposVenc");
    c.iUni_JurosDiaAtraso = fInteiroLinha(o, "Uni_JurosDiaAtraso");
    c.iDias_AbatAte = fInteiroLinha(o, "Dias_AbatAte");
    c.iDias_Protestar = fInteiroLinha(o, "Dias_Protestar");
    c.sNome_Cedente = fTextoLinha(o, "NOME_CEDENTE");
    c.sCNPJ = fTextoLinha(o, "CNPJ");
    c.iTipo_Pessoa = fInteiroLinha(o, "Tipo_Pessoa");
    return c;
}

QString TFrmGera_CNAB::PastaConta(const QString& sSub) const
{
    const QString pasta = QDir(fPastaPrograma())
                              .filePath(QStringLiteral("CNAB/") + nomePasta(LcbConta->currentText()) + u'/' + sSub);
    QDir().mkpath(pasta);
    return pasta;
}

namespace {

// No account chosen: an installation may have none yet.
QString fMsgSemConta()
{
    return fMsgCadastreEm(QStringLiteral("É obrigatório o preenchimento da conta bancária."),
                          QStringLiteral("uma conta bancária"), 20);
}

} // namespace

// --- Remittance: search and selection ------------------------------------------------------------

void TFrmGera_CNAB::pPesquisa()
{
    const int conta = ContaEscolhida();
    if (conta == 0) {
        LcbConta->setFocus();
        MsgBoxAbort(fMsgSemConta());
    }
    const int filtro = CmbFiltro->currentIndex();
    Params p;
    p.add(QStringLiteral("ID_Empresa"), FieldType::Unknown, fEmpresaLogada());
    p.add(QStringLiteral("ID_CtaOrigem"), FieldType::Unknown, conta);
    p.add(QStringLiteral("Filtro"), FieldType::Unknown, filtro);
    p.add(QStringLiteral("Ordem"), FieldType::Unknown, CmbOrdem->currentData().toString());
    if (filtro == 0) {
        const QDate ini = fDataCampo(CdsFiltro, "Dta_Inicial");
        const QDate fim = fDataCampo(CdsFiltro, "Dta_Final");
        if (!ini.isValid() && fim.isValid())
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data do início do filtro"));
        if (ini.isValid() && !fim.isValid())
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data final do filtro"));
        if (!ini.isValid())
            MsgBoxAbort(QStringLiteral("Informe o que deseja pesquisar."));
        if (fim < ini)
            MsgBoxAbort(QStringLiteral("A data início do filtro não pode ser maior que a data final."));
        p.add(QStringLiteral("Dta_Inicio"), FieldType::Unknown, ini);
        p.add(QStringLiteral("Dta_Final"), FieldType::Unknown, fim);
    } else {
        const QString ini = EdNroInicial->text().trimmed();
        const QString fim = EdNroFinal->text().trimmed();
        if (ini.isEmpty())
            MsgBoxAbort(QStringLiteral("Informe o que deseja pesquisar."));
        if (!fim.isEmpty() && fim.toLongLong() < ini.toLongLong())
            MsgBoxAbort(QStringLiteral("O ") + CmbFiltro->currentText().toLower()
                        + QStringLiteral(" inicial não pode ser maior que o número final."));
        p.add(QStringLiteral("Nro_Inicio"), FieldType::Unknown, ini);
        if (!fim.isEmpty())
            p.add(QStringLiteral("Nro_Final"), FieldType::Unknown, fim);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    CdsCta_Receber->Close();
    CdsCta_Receber->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(p, 8).decode());
    pDefineColunasSelecao(DBGridTitulos, false);
    LcbConta->setEnabled(false);
    LbConta->setText(QStringLiteral("<a href=\"#\" style=\"color:blue\">Selecionar Outra Conta Bancária</a>"));
    LbConta->setCursor(Qt::PointingHandCursor);
    if (!CdsSelecao->Active()) {
        CdsSelecao->SetData(DataPacket{fCamposSelecao(CdsCta_Receber->Data().fields), {}});
        pDefineColunasSelecao(DBGridSelecao, true);
    }
    pHabBotoes();
}

void TFrmGera_CNAB::pDefineColunasSelecao(DBGrid* Grid, bool bSelecao)
{
    ClientDataSet* c = bSelecao ? CdsSelecao : CdsCta_Receber;
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro_Docto", "Documento"}, {"Parcela", "Parcela"}, {"Nome_Cliente", "Cliente"},
        {"Dta_Vencimento", "Vencimento"}, {"Dta_Emissao", "Emissão"}, {"Cod_Carteira", "Carteira"},
        {"Cod_Variacao", "Variação"}, {"Nosso_Numero", "Nosso Número"}, {"Vlr_Liquido", "Valor Liquido"},
        {"Vlr_TxBancoBx", "Despesas Cobrança"}, {"Vlr_Juros", "Juros"}, {"Vlr_Multa", "Multa"},
        {"Vlr_Desconto", "Desconto"}, {"Vlr_TxAdm", "Taxas Administrativas"}};
    QStringList campos;
    for (const auto& [campo, titulo] : titulos) {
        if (!bSelecao && QLatin1String(campo) == QLatin1String("Vlr_TxBancoBx"))
            continue;
        if (Field* f = c->FindField(QString::fromLatin1(campo))) {
            f->SetDisplayLabel(QString::fromUtf8(titulo));
            campos << f->FieldName();
        }
    }
    pFormatoValores(c);
    Grid->SetColumns(campos);
}

void TFrmGera_CNAB::pAdicionar(bool bTodos)
{
    if (!CdsCta_Receber->Active() || CdsCta_Receber->IsEmpty())
        return;
    QList<int> linhas;
    if (!bTodos) {
        const QList<Bookmark> marcados = DBGridTitulos->SelectedBookmarks();
        if (marcados.size() > 1) {
            for (const Bookmark b : marcados)
                linhas << CdsCta_Receber->RowOfBookmark(b);
        } else {
            linhas << CdsCta_Receber->RecNo() - 1;
        }
    }
    DataPacket sel = CdsSelecao->Data();
    const DataPacket res = CdsCta_Receber->Data();
    QList<int> indices;
    if (bTodos) {
        for (int i = 0; i < int(res.rows.size()); ++i)
            indices << i;
    } else {
        // The rows as the view shows them (sorted) are found in the packet by key.
        const int rTit = res.fieldIndex(QStringLiteral("ID_Titulo")), rParc = res.fieldIndex(QStringLiteral("Parcela"));
        QHash<QPair<int, int>, int> linhaPacote;
        for (int i = 0; i < int(res.rows.size()); ++i)
            linhaPacote.insert({res.rows[size_t(i)].value(rTit).toInt(), res.rows[size_t(i)].value(rParc).toInt()}, i);
        const int cTit = CdsCta_Receber->FieldByName(QStringLiteral("ID_Titulo"))->Index();
        const int cParc = CdsCta_Receber->FieldByName(QStringLiteral("Parcela"))->Index();
        for (const int linha : linhas) {
            if (linha >= 0)
                indices << linhaPacote.value({CdsCta_Receber->valueAt(linha, cTit).toInt(),
                                              CdsCta_Receber->valueAt(linha, cParc).toInt()});
        }
    }
    fAcrescentaSelecao(sel, res, indices, m_total);
    CdsSelecao->SetData(std::move(sel));
    pDefineColunasSelecao(DBGridSelecao, true);
    DBGridTitulos->ClearSelection();
    pAtualizaTotais();
}

void TFrmGera_CNAB::pRemover(bool bTodos)
{
    if (!CdsSelecao->Active() || CdsSelecao->IsEmpty())
        return;
    if (bTodos) {
        CdsSelecao->EmptyDataSet();
        m_total = Currency();
    } else {
        m_total -= fMoedaCampo(CdsSelecao, "Vlr_Liquido");
        CdsSelecao->Delete();
    }
    pAtualizaTotais();
}

void TFrmGera_CNAB::pAtualizaTotais()
{
    const int n = CdsSelecao->Active() ? CdsSelecao->RecordCount() : 0;
    LbQuantidade->setText(QStringLiteral("Quantidade: %1").arg(n));
    LbTotal->setText(QStringLiteral("Total: ") + fTextoMoeda(m_total));
    pHabBotoes();
}

void TFrmGera_CNAB::pHabBotoes()
{
    const bool resultado = CdsCta_Receber->Active() && !CdsCta_Receber->IsEmpty();
    const bool selecao = CdsSelecao->Active() && !CdsSelecao->IsEmpty();
    BtnAdicionar->setEnabled(resultado);
    BtnTodos->setEnabled(resultado);
    BtnRemover->setEnabled(selecao);
    BtnRemoverTodos->setEnabled(selecao);
    BtnProximaFase->setEnabled(selecao);
}

void TFrmGera_CNAB::pSelecionarOutraConta()
{
    if (!LbConta->isEnabled())
        return;
    LcbConta->setEnabled(true);
    LbConta->setText(QStringLiteral("Conta Bancária"));
    LbConta->setCursor(Qt::ArrowCursor);
    CdsCta_Receber->Close();
    if (CdsSelecao->Active())
        CdsSelecao->EmptyDataSet();
    m_total = Currency();
    pAtualizaTotais();
}

void TFrmGera_CNAB::pProximaFase()
{
    LbQtdeRemessa->setText(QString::number(CdsSelecao->RecordCount()));
    LbValorRemessa->setText(fTextoMoeda(m_total));
    LbDataRemessa->setText(m_servidor.date().toString(QStringLiteral("dd/MM/yyyy")));
    PgcCNAB->setTabVisible(1, true);
    PgcCNAB->setCurrentIndex(1);
    PgcCNAB->setTabVisible(0, false);
    LbConta->setEnabled(false);
}

void TFrmGera_CNAB::pVoltar()
{
    if (BtnVoltar->text() == QLatin1String("« Gerar Novo Arquivo")) {
        CdsCta_Receber->Close();
        CdsSelecao->EmptyDataSet();
        m_total = Currency();
        LbNomeArquivo->hide();
        EdArquivo_Remessa->hide();
        BtnResultadoRemessa->hide();
        BtnGerarArquivo->setEnabled(true);
        BtnVoltar->setText(QStringLiteral("« Retornar Fase Anterior"));
        m_arquivoGerado.clear();
    }
    PgcCNAB->setTabVisible(0, true);
    PgcCNAB->setCurrentIndex(0);
    PgcCNAB->setTabVisible(1, false);
    LbConta->setEnabled(true);
    pAtualizaTotais();
}

// --- Remittance: the file ------------------------------------------------------------------------

void TFrmGera_CNAB::pGerarArquivo()
{
    if (!Confirma(QStringLiteral("Esta operação irá gerar o arquivo CNAB. Deseja realmente prosseguir?")))
        return;
    const ContaRemessa conta = ContaAtual();
    const QString pasta = PastaConta(QStringLiteral("REMESSA"));
    m_servidor = fDtaDBServer();
    const QDate hoje = m_servidor.date();
    ClientDataSet cfg;
    pRetornaDataSetServer(&cfg, QStringLiteral("SELECT Nro_Remessa, Nro_RemessaDia, Dta_Remessa, Nosso_Numero, Local_Pgto,"
                                               " Instrucao1, Instrucao2, Instrucao3, LayoutArquivo FROM Cta_BancCfg"
                                               " WHERE ID_CtaBancaria = ")
                                    + QString::number(conta.iID_CtaBancaria));
    const int contador = fContadorDiaRemessa(fInteiroLinha(&cfg, "Nro_RemessaDia"), fDataCampo(&cfg, "Dta_Remessa"), hoje);
    if (conta.sCod_Banco == QLatin1String("748") && contador > kMaxRemessasDia748)
        MsgBoxAbort(fMsgLimiteRemessas748());
    if (cfg.IsEmpty() || fTextoLinha(&cfg, "Nosso_Numero").isEmpty() || conta.sCed_Codigo.trimmed().isEmpty())
        MsgBoxAbort(QStringLiteral("Conta bancária com informações incompletas para geração da remessa. Favor conferir na"
                                   " aba \"dados de cobrança\" do cadastro de contas bancárias."));
    if (conta.sCod_Banco == QLatin1String("001") && conta.sNro_Contrato.isEmpty())
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento do número convênio/contrato."));
    if (fDataCampo(&cfg, "Dta_Remessa").isValid() && fDataCampo(&cfg, "Dta_Remessa") > hoje)
        MsgBoxAbort(QStringLiteral("Data do sistema (hoje) inferior a data da última remessa bancária informada dentro do"
                                   " cadastro de contas bancárias. Favor verificar."));

    TDMFinanceiroClient servidor(DM1->SQLConn);
    // The file goes out with the account's next number, which the marking
    // takes with the instalments: a file that is not written uses none.
    const int numero = fInteiroLinha(&cfg, "Nro_Remessa") + 1;

    QList<QPair<int, int>> parcelas;
    const int cTit = CdsSelecao->FieldByName(QStringLiteral("ID_Titulo"))->Index();
    const int cParc = CdsSelecao->FieldByName(QStringLiteral("Parcela"))->Index();
    for (int i = 0; i < CdsSelecao->RecordCount(); ++i)
        parcelas << QPair<int, int>(CdsSelecao->valueAt(i, cTit).toInt(), CdsSelecao->valueAt(i, cParc).toInt());
    const WirePacket lista = WirePacket::of(pacoteParcelas(parcelas));
    // Company-issued instalments without a bank reference take one now; the
    // file sends every instalment's stored number, not the search's.
    const DataPacket numerados = servidor.fCNAB_NossoNumeros(fEmpresaLogada(), conta.iID_CtaBancaria, lista).decode();
    QHash<QPair<int, int>, qint64> nossos;
    for (const Row& r : numerados.rows)
        nossos.insert({r.value(0).toInt(), r.value(1).toInt()}, r.value(2).toLongLong());

    ConfigRemessa c;
    c.sLocal_Pgto = fTextoLinha(&cfg, "Local_Pgto");
    c.sInstrucao1 = fTextoLinha(&cfg, "Instrucao1");
    c.sInstrucao2 = fTextoLinha(&cfg, "Instrucao2");
    c.sInstrucao3 = fTextoLinha(&cfg, "Instrucao3");
    c.iLayoutArquivo = fInteiroLinha(&cfg, "LayoutArquivo");
    TbkCobranca cobranca;
    if (c.iLayoutArquivo == 0)
        cobranca.LayoutArquivo = laCNAB400;
    else if (c.iLayoutArquivo == 1)
        cobranca.LayoutArquivo = laCNAB240;
    // Written under a working name; the final one comes with the marking.
    const QString provisorio = QDir(pasta).filePath(QStringLiteral(".remessa-%1.tmp").arg(numero));
    cobranca.NomeArquivo = provisorio;
    cobranca.NumeroArquivo = numero;
    cobranca.DataArquivo = m_servidor;
    auto removeProvisorio = qScopeGuard([&provisorio] { QFile::remove(provisorio); });
    {
        TbkTitulo titulo;
        const Bookmark atual = CdsSelecao->GetBookmark();
        CdsSelecao->DisableControls();
        const auto reabilita = qScopeGuard([this, atual] {
            CdsSelecao->GotoBookmark(atual);
            CdsSelecao->EnableControls();
        });
        for (CdsSelecao->First(); !CdsSelecao->Eof(); CdsSelecao->Next()) {
            ParcelaRemessa p = fParcelaRemessa(CdsSelecao);
            const qint64 n = nossos.value({p.iID_Titulo, p.iParcela});
            p.sNosso_Numero = n > 0 ? QString::number(n) : QString();
            pPreencheTituloRemessa(titulo, conta, c, p);
            cobranca.Titulos.Add(titulo);
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (!cobranca.GerarRemessa() || !QFileInfo::exists(provisorio))
        MsgBoxAbort(QStringLiteral("O arquivo remessa do banco %1 não foi gerado: o banco não gera arquivos no layout"
                                   " escolhido no cadastro da conta. Confira o layout em \"dados de cobrança\".")
                        .arg(conta.sCod_Banco));
    int contadorFinal = 0;
    try {
        contadorFinal = servidor.fCNAB_MarcaRemessa(fEmpresaLogada(), conta.iID_CtaBancaria, lista, numero);
    } catch (const Exception& e) {
        QApplication::restoreOverrideCursor();
        MsgBoxAbort(QStringLiteral("ATENÇÃO! O sistema não conseguiu alterar a SITUAÇÃO do(s) título(s). Por favor, tente"
                                   " novamente. Caso o erro persista, entre em contato com o Suporte Técnico e informe o"
                                   " ocorrido.\n\n")
                    + e.message());
    }
    const QString nome = fNomePorContador(conta.sCod_Banco)
                             ? fNomeArquivoRemessa(conta.sCod_Banco, contadorFinal, conta.sCed_Codigo,
                                                   conta.sCed_Digito, m_servidor)
                             : fNomeArquivoLivre(conta.sCod_Banco, m_servidor, [&pasta](const QString& n) {
                                   return QFileInfo::exists(QDir(pasta).filePath(n));
                               });
    const QString completo = QDir(pasta).filePath(nome);
    // The instalments are marked: the file is kept whatever its name.
    removeProvisorio.dismiss();
    if (!QFile::rename(provisorio, completo))
        MsgBoxAbort(QStringLiteral("Os títulos foram marcados como remetidos, mas o arquivo não pôde receber o nome %1 na"
                                   " pasta %2. Confira a pasta e renomeie o arquivo %3.")
                        .arg(nome, QDir::toNativeSeparators(pasta), QFileInfo(provisorio).fileName()));
    m_arquivoGerado = nome;
    EdArquivo_Remessa->setText(nome);
    LbNomeArquivo->show();
    EdArquivo_Remessa->show();
    BtnResultadoRemessa->show();
    BtnGerarArquivo->setEnabled(false);
    BtnVoltar->setText(QStringLiteral("« Gerar Novo Arquivo"));
    QApplication::restoreOverrideCursor();
    MsgBox(QStringLiteral("Remessa gerada com sucesso.! Número %1 no arquivo %2")
               .arg(numero)
               .arg(QDir::toNativeSeparators(completo)));
}

// --- Return ---------------------------------------------------------------------------------------

void TFrmGera_CNAB::pContaRetornoEscolhida()
{
    const int conta = ContaEscolhida();
    if (conta == 0 || conta == m_contaRetorno)
        return;
    const QDir pasta(PastaConta(QStringLiteral("RETORNO")));
    FileListBox1->clear();
    FileListBox1->addItems(pasta.entryList({QStringLiteral("*.RET"), QStringLiteral("*.TXT"), QStringLiteral("*.ret"),
                                            QStringLiteral("*.txt")},
                                           QDir::Files, QDir::Name));
    EdArquivo_Retorno->clear();
    m_contaRetorno = conta;
}

void TFrmGera_CNAB::pPreparaOcorrencias(const QString& sBanco)
{
    if (CdsBanc_OcorRetorno->Active() && CdsBanc_OcorRetorno->Tag() == sBanco.toInt())
        return;
    pRetornaDataSetServer(CdsBanc_OcorRetorno,
                          QStringLiteral("SELECT ID_BancOcorrencia, Cod_Comando, Cod_Ocorrencia, Descricao, Tipo_Operacao"
                                         " FROM Banc_Ocorrencias WHERE Cod_Banco = ")
                              + QuotedStr(sBanco) + QStringLiteral(" AND Tipo_Ocorrencia = 2"));
    CdsBanc_OcorRetorno->SetTag(sBanco.toInt());
}

void TFrmGera_CNAB::pProcessarArquivo()
{
    if (ContaEscolhida() == 0) {
        LcbConta->setFocus();
        MsgBoxAbort(fMsgSemConta());
    }
    if (EdArquivo_Retorno->text().trimmed().isEmpty()) {
        FileListBox1->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório selecionar o arquivo de retorno."));
    }
    if (!Confirma(QStringLiteral("Deseja realmente processar este arquivo de retorno?")))
        return;
    SetTag(BtnProcArquivo, 0);
    BtnResultadoRetorno->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const ContaRemessa conta = ContaAtual();

    DataPacket lista;
    const auto campo = [&lista](const char* nome, FieldType t, int tam = 0) {
        lista.fields << FieldDef{QString::fromLatin1(nome), t, tam};
    };
    campo("ID_Titulo", FieldType::Integer);
    campo("Parcela", FieldType::SmallInt);
    campo("Cod_Carteira", FieldType::String, 3);
    campo("Nosso_Numero", FieldType::LargeInt);
    campo("Nro_Docto", FieldType::String, 15);
    campo("Nome_Cliente", FieldType::String, 60);
    campo("Dta_Vencimento", FieldType::Date);
    campo("Vlr_Liquido", FieldType::Currency);
    campo("Vlr_TxBancoBx", FieldType::Currency);
    campo("Vlr_JurosBx", FieldType::Currency);
    campo("Vlr_MultaBx", FieldType::Currency);
    campo("Vlr_DescontoBx", FieldType::Currency);
    campo("Vlr_Pago", FieldType::Currency);
    campo("Vlr_Credito", FieldType::Currency);
    campo("Dta_Credito", FieldType::Date);
    campo("Dsc_TipoOperacao", FieldType::String, 10);
    campo("Dsc_Ocorrencia", FieldType::String, 100);
    campo("CNPJ", FieldType::String, 15);
    campo("ID_BancOcorrencia", FieldType::SmallInt);
    campo("Cod_Ocorrencia", FieldType::String, 3);
    campo("Cod_Comando", FieldType::String, 3);
    campo("Tipo_Operacao", FieldType::SmallInt);
    campo("Com_Registro", FieldType::SmallInt);
    // 1: a liquidation that settled nothing (the server's word, or a credit
    // that names no instalment of this system).
    campo("Sem_Baixa", FieldType::SmallInt);
    // 1: a liquidation whose file gives no amount paid (settled by hand).
    campo("Sem_Valor", FieldType::SmallInt);
    DataPacket baixas;
    baixas.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer, 0, true},
                     FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt, 0, true},
                     FieldDef{QStringLiteral("Vlr_TxBancoBx"), FieldType::Currency},
                     FieldDef{QStringLiteral("Vlr_JurosBx"), FieldType::Currency},
                     FieldDef{QStringLiteral("Vlr_DescontoBx"), FieldType::Currency},
                     FieldDef{QStringLiteral("Dta_Credito"), FieldType::Date},
                     FieldDef{QStringLiteral("Vlr_Credito"), FieldType::Currency},
                     FieldDef{QStringLiteral("ID_BancOcorrencia"), FieldType::SmallInt},
                     FieldDef{QStringLiteral("Tipo_Operacao"), FieldType::SmallInt},
                     FieldDef{QStringLiteral("Nosso_Numero"), FieldType::LargeInt},
                     // After the fields an older server reads: what the payer
                     // paid (what settles the instalment) and the fine.
                     FieldDef{QStringLiteral("Vlr_Pago"), FieldType::Currency},
                     FieldDef{QStringLiteral("Vlr_MultaBx"), FieldType::Currency}};
    const auto mostra = [this, &lista] {
        CdsRetorno->Close();
        CdsRetorno->SetData(lista);
        QStringList campos;
        const std::pair<const char*, const char*> titulos[] = {
            {"Parcela", "Parcela"}, {"Cod_Carteira", "Carteira"}, {"Nosso_Numero", "Nosso Número"},
            {"Nro_Docto", "Documento"}, {"Nome_Cliente", "Cliente"}, {"Dta_Vencimento", "Vencimento"},
            {"Vlr_Liquido", "Valor Documento"}, {"Vlr_TxBancoBx", "Despesas Cobrança"}, {"Vlr_Pago", "Valor Pago"},
            {"Vlr_Credito", "Valor Crédito"},
            {"Dta_Credito", "Data Crédito"}, {"Dsc_TipoOperacao", "Operação"}, {"Dsc_Ocorrencia", "Ocorrência"},
            {"CNPJ", "Nº do CNPJ"}};
        for (const auto& [c, t] : titulos) {
            CdsRetorno->FieldByName(QString::fromLatin1(c))->SetDisplayLabel(QString::fromUtf8(t));
            campos << QString::fromLatin1(c);
        }
        pFormatoValores(CdsRetorno);
        DBGridArq_Retorno->SetColumns(campos);
    };

    TbkCobranca cobranca;
    cobranca.LayoutArquivo = laCNAB400;
    cobranca.NomeArquivo = QDir::fromNativeSeparators(EdArquivo_Retorno->text().trimmed());
    LeituraRetorno leitura;
    // The bank's occurrence catalogue, by command (fComandoCatalogo) and code.
    QHash<QString, OcorrenciaRetorno> catalogo;
    bool catalogoPronto = false;
    const auto preparaCatalogo = [&] {
        if (catalogoPronto)
            return;
        pPreparaOcorrencias(conta.sCod_Banco);
        for (int i = 0; CdsBanc_OcorRetorno->Active() && i < CdsBanc_OcorRetorno->RecordCount(); ++i) {
            const auto val = [this, i](const char* c) {
                return CdsBanc_OcorRetorno->valueAt(i, CdsBanc_OcorRetorno->FieldByName(QString::fromLatin1(c))->Index());
            };
            const QString chave = fComandoCatalogo(conta.sCod_Banco, val("Cod_Comando").toString()) + u'|'
                                  + val("Cod_Ocorrencia").toString().trimmed();
            catalogo.insert(chave, {val("ID_BancOcorrencia").toInt(), val("Descricao").toString(),
                                    val("Tipo_Operacao").toInt()});
        }
        catalogoPronto = true;
    };
    const BuscaOcorrencia busca = [&catalogo](const QString& cmd, const QString& oc) -> std::optional<OcorrenciaRetorno> {
        const auto it = catalogo.find(cmd.trimmed() + u'|' + oc.trimmed());
        if (it == catalogo.end())
            return std::nullopt;
        return *it;
    };
    try {
        if (!cobranca.LerRetorno())
            throw DatabaseError(QStringLiteral("O arquivo %1 não traz títulos que o sistema consiga ler (um retorno tem"
                                               " ao menos o registro de cabeçalho, um título e o registro final). Confira"
                                               " o arquivo com o banco.")
                                    .arg(QFileInfo(cobranca.NomeArquivo).fileName()));
        m_dataArquivoRetorno = cobranca.DataArquivo.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (cobranca.Titulos.Count() > 0)
            preparaCatalogo();
        leitura = fLeTitulosRetorno(cobranca.Titulos, conta, busca, cobranca.LayoutArquivo);
    } catch (const Exception& e) {
        // The titles read before the fault stay in the list, each with its
        // occurrence; nothing is sent. The fault's own message is the one
        // shown, so a catalogue that cannot be read now leaves the
        // occurrences empty instead of hiding it.
        if (leitura.linhas.isEmpty() && cobranca.Titulos.Count() > 0) {
            try {
                preparaCatalogo();
            } catch (const Exception&) {
            }
            leitura = fLeTitulosRetorno(cobranca.Titulos, conta, busca, cobranca.LayoutArquivo);
        }
        if (!leitura.bContaErrada)
            leitura.sErro = e.message();
    }
    const auto nulo = [](bool tem, const QVariant& v) { return tem ? v : QVariant(); };
    QList<int> enviadas; // the list's row of each title sent, in the order sent
    for (const LinhaRetorno& l : leitura.linhas) {
        const int oper = l.ocorrencia ? l.ocorrencia->iTipo_Operacao : 0;
        const bool credito = l.dDta_Credito.isValid();
        lista.rows.push_back(Row{
            nulo(bool(l.parcela), l.parcela ? l.parcela->iID_Titulo : 0),
            nulo(bool(l.parcela), l.parcela ? l.parcela->iParcela : 0), l.sCod_Carteira,
            nulo(bool(l.nNosso_Numero), l.nNosso_Numero.value_or(0)), l.sNro_Docto.left(15), l.sNome_Cliente.left(60),
            nulo(l.dDta_Vencimento.isValid(), l.dDta_Vencimento), QVariant::fromValue(l.vVlr_Liquido),
            QVariant::fromValue(l.vVlr_TxBancoBx), QVariant::fromValue(l.vVlr_JurosBx),
            QVariant::fromValue(l.vVlr_MultaBx), QVariant::fromValue(l.vVlr_DescontoBx),
            QVariant::fromValue(l.vVlr_Pago), QVariant::fromValue(l.vVlr_Credito), nulo(credito, l.dDta_Credito),
            fTextoOperacao(oper), l.ocorrencia ? l.ocorrencia->sDescricao.left(100) : QString(), l.sCNPJ.left(15),
            nulo(bool(l.ocorrencia), l.ocorrencia ? l.ocorrencia->iID_BancOcorrencia : 0), l.sCod_Ocorrencia.left(3),
            l.sCod_Comando.left(3), oper, QVariant(),
            // A credit that names no instalment of this system settled nothing.
            nulo(!l.parcela && l.fLiquidacao(), 1), nulo(l.fSemValor(), 1)});
        if (!l.parcela)
            continue;
        enviadas << int(lista.rows.size()) - 1;
        baixas.rows.push_back(Row{l.parcela->iID_Titulo, l.parcela->iParcela, QVariant::fromValue(l.vVlr_TxBancoBx),
                                  QVariant::fromValue(l.vVlr_JurosBx), QVariant::fromValue(l.vVlr_DescontoBx),
                                  nulo(credito, l.dDta_Credito), nulo(credito, QVariant::fromValue(l.vVlr_Credito)),
                                  l.ocorrencia ? l.ocorrencia->iID_BancOcorrencia : 0, oper,
                                  nulo(bool(l.nNosso_Numero), l.nNosso_Numero.value_or(0)),
                                  QVariant::fromValue(l.vVlr_Pago), QVariant::fromValue(l.vVlr_MultaBx)});
    }
    mostra();
    if (!leitura.sErro.isEmpty()) {
        SetTag(BtnProcArquivo, 1);
        if (leitura.bContaErrada)
            LcbConta->setFocus();
        MsgBoxAbort(leitura.sErro);
    }
    if (!baixas.rows.empty()) {
        bool aceito = false;
        QStringList semBaixa;
        QList<int> linhasSemBaixa;
        try {
            aceito = TDMFinanceiroClient(DM1->SQLConn)
                         .fCNAB_ProcRetorno(fEmpresaLogada(), conta.iID_CtaBancaria, fIdUsuarioLogado(),
                                            WirePacket::of(baixas), semBaixa, &linhasSemBaixa);
        } catch (const Exception& e) {
            SetTag(BtnProcArquivo, 1);
            MsgBoxAbort(QStringLiteral("O servidor não processou o arquivo de retorno; nenhum título foi baixado. Processe o"
                                       " arquivo novamente.\n\n")
                        + e.message());
        }
        if (!aceito) {
            // The list stays as read, so the user sees what the server refused.
            SetTag(BtnProcArquivo, 1);
            MsgBoxAbort(QStringLiteral("O servidor não aceitou os títulos do arquivo de retorno; nenhum título foi baixado."
                                       " Processe o arquivo novamente."));
        }
        // The liquidations that settled nothing are marked for the report: by
        // their lines (of an instalment read twice, the one that did not
        // settle), or, from a server that does not give them, by title.
        if (!semBaixa.isEmpty()) {
            const int cSem = lista.fieldIndex(QStringLiteral("Sem_Baixa"));
            if (!linhasSemBaixa.isEmpty()) {
                for (int n : std::as_const(linhasSemBaixa)) {
                    if (n >= 1 && n <= enviadas.size())
                        lista.rows[enviadas[n - 1]][cSem] = 1;
                }
            } else {
                for (Row& r : lista.rows) {
                    if (!r.value(0).isNull()
                        && semBaixa.contains(QStringLiteral("%1/%2").arg(r.value(0).toInt()).arg(r.value(1).toInt())))
                        r[cSem] = 1;
                }
            }
            mostra();
        }
    }
    BtnResultadoRetorno->show();
    FileListBox1->setEnabled(false);
    LcbConta->setEnabled(false);
    BtnSelecionar->setEnabled(false);
    BtnProcArquivo->setText(QStringLiteral("Novo Arquivo"));
}

void TFrmGera_CNAB::pNovoArquivo()
{
    CdsRetorno->Close();
    BtnResultadoRetorno->hide();
    FileListBox1->setEnabled(true);
    LcbConta->setEnabled(true);
    BtnSelecionar->setEnabled(true);
    BtnProcArquivo->setText(QStringLiteral("Processar Arquivo"));
}

std::unique_ptr<TQRFrmCNABProcessamento> TFrmGera_CNAB::fRelatorio(int iModo)
{
    QString arquivo, data;
    if (iModo == 0) {
        arquivo = m_arquivoGerado;
        data = LbDataRemessa->text();
    } else {
        const QString caminho = QDir::fromNativeSeparators(EdArquivo_Retorno->text());
        arquivo = caminho.mid(caminho.lastIndexOf(u'/') + 1).left(15).trimmed();
        data = m_dataArquivoRetorno;
    }
    auto r = std::make_unique<TQRFrmCNABProcessamento>(nullptr, iModo, iModo == 0 ? CdsSelecao : CdsRetorno,
                                                       LcbConta->currentText(), arquivo, data);
    r->QRCNAB->Prepare();
    SetTag(r->QRCNAB, r->QRCNAB->PageCount());
    return r;
}

void TFrmGera_CNAB::pResultado(int iModo)
{
    const std::unique_ptr<TQRFrmCNABProcessamento> r = fRelatorio(iModo);
    r->QRCNAB->Preview();
}

} // namespace vemo
