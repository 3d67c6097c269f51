#include "UCadEmpresas.h"

#include "UCadEmp_NFe.h"
#include "UCodServico.h"

#include "core/MainWindowState.h"
#include "core/UArquivos.h"
#include "core/UCertificadoLogo.h"
#include "core/UEscolheArquivo.h"
#include "core/UCamposModulos.h"
#include "core/UControlesPessoa.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"
#include "core/UModulos.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Empresas.h"
#include "platform/data/Errors.h"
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
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace vemo {

namespace {

const QString kPastaLogo = QStringLiteral("Documentos\\IMG");

QString fArquivoLogo(int iID)
{
    return QStringLiteral("LogoTipo%1.jpg").arg(iID);
}

const char* const kCamposEndereco[] = {"Tipo_End", "Endereco", "End_Nro", "Complemento", "Bairro",
                                       "Cod_Municipio", "Cep", "UF", "ID_Regiao"};

} // namespace

// --- Rules ------------------------------------------------------------------------------------

DataPacket fModelosSlot(const DataPacket& Modelos, int iSlot)
{
    DataPacket slot;
    const int pack = Modelos.fieldIndex(QStringLiteral("ID_Pack"));
    const int form = Modelos.fieldIndex(QStringLiteral("ID_Form"));
    const int descricao = Modelos.fieldIndex(QStringLiteral("Descricao"));
    slot.fields = {FieldDef{QStringLiteral("ID_Form"), FieldType::SmallInt},
                   FieldDef{QStringLiteral("Descricao"), FieldType::String, 60}};
    if (pack < 0 || form < 0 || descricao < 0)
        return slot;
    for (const Row& r : Modelos.rows) {
        if (r.value(pack).toInt() == iSlot && !r.value(form).isNull())
            slot.rows.push_back({r.value(form).toInt(), r.value(descricao).toString()});
    }
    std::stable_sort(slot.rows.begin(), slot.rows.end(),
                     [](const Row& a, const Row& b) { return a.value(0).toInt() < b.value(0).toInt(); });
    return slot;
}

bool fHabilitaNFe(int iModo, bool bSemDireito, const Field* Cod_Municipio, const Field* NFe)
{
    return (iModo == 1 || iModo == 2) && !bSemDireito && Cod_Municipio && !Cod_Municipio->IsNull()
        && Cod_Municipio->AsInteger() > 0 && NFe && !NFe->IsNull() && NFe->AsString().trimmed() == QLatin1String("0");
}

bool fCobrancaVazia(const ClientDataSet* Juridica)
{
    auto vazio = [&](const char* c) { return Juridica->FieldByName(QString::fromLatin1(c))->AsString().trimmed().isEmpty(); };
    return vazio("Endereco") && vazio("Bairro") && vazio("Cep")
        && Juridica->FieldByName(QStringLiteral("Cod_Municipio"))->IsNull();
}

bool pCopiaEnderecoCobranca(const ClientDataSet* Empresa, ClientDataSet* Juridica)
{
    if (!Juridica->Active() || Juridica->IsEmpty()
        || Empresa->FieldByName(QStringLiteral("Endereco"))->AsString().trimmed().isEmpty() || !fCobrancaVazia(Juridica))
        return false;
    if (!Juridica->IsEditing())
        Juridica->Edit();
    for (const char* c : kCamposEndereco) {
        const QString campo = QString::fromLatin1(c);
        Juridica->FieldByName(campo)->SetValue(Empresa->FieldByName(campo)->Value());
    }
    return true;
}

const QList<SlotDocumento>& fSlotsDocumento()
{
    static const QList<SlotDocumento> lista = {
        {1, "ID_FrmPPRABase", "Modelo Documento Base do PPRA", false},
        {2, "ID_FrmPPRAAdendo", "Modelo Adendo do PPRA", false},
        {3, "ID_FrmPPRARenova", "Modelo de Renovação do PPRA", false},
        {4, "ID_FrmPPRAAnexoI", "Modelo Anexo I  do PPRA", false},
        {5, "ID_FrmPPRAAnexoII", "Modelo Anexo II  do PPRA", false},
        {6, "ID_FrmPPRAAnexoIII", "Modelo Anexo III  do PPRA", false},
        {7, "ID_FrmPPRAAnexoIV", "Modelo Anexo IV  do PPRA", false},
        {11, "ID_FrmPCMATBase", "Modelo Documento Base do PCMAT", false},
        {12, "ID_FrmPCMATAnexoI", "Modelo Anexo I do PCMAT", false},
        {16, "ID_FrmLTCATBase", "Modelo Documento Base do LTCAT", false},
        {17, "ID_FrmLTCATAnexoI", "Modelo Anexo I LTCAT", false},
        {21, "ID_FrmPCMSOBase", "Modelo Documento Base do PCMSO", false},
        {22, "ID_FrmPCMSOAdendo", "Modelo do Adendo do PCMSO", false},
        {23, "ID_FrmPCMSORenova", "Modelo de Renovação do PCMSO", false},
        {24, "ID_FrmPCMSOAnexoI", "Modelo Anexo I PCMSO", false},
        {25, "ID_FrmPCMSOAnexoII", "Modelo Anexo II (NR32) PCMSO", false},
        {31, "ID_FrmProntuario", "Modelo do Prontuário Clínico", true},
        {32, "ID_FrmExFisico", "Modelo do Exame Físico", true},
        {33, "ID_FrmAudio", "Modelo da Ficha de Audiometria", true},
        {34, "ID_FrmGuiaEnc", "Guia de Encaminhamento ", false},
        {35, "ID_FrmAnotMed", "Anotações Médicas", false},
        {36, "ID_FrmReceitMed", "Receituário Médico", false},
        {37, "ID_FrmASO", "Atestado (ASO)", true},
        {38, "ID_FrmPPP", "Perfil (PPP)", false},
        {39, "ID_FrmRelAnual", "Relatório Anual", false},
    };
    return lista;
}

// --- The form ---------------------------------------------------------------------------------

namespace {

// A page of the tab set with its own grid of labelled controls.
struct Pagina {
    QWidget* w;
    QGridLayout* g;
    template <class W>
    W* campo(const char* sRotulo, const QString& sTexto, const char* sNome, DataSource* ds, const char* sCampo,
             int linha, int coluna, int colunas = 1)
    {
        return fCampoGrade<W>(w, g, sRotulo, sTexto, sNome, ds, sCampo, linha, coluna, colunas);
    }
};

Pagina fPagina(QTabWidget* Abas, const char* sNome, const QString& sTitulo)
{
    auto* w = MakeNamed<QWidget>(Abas, sNome);
    auto* g = new QGridLayout(w);
    Abas->addTab(w, sTitulo);
    return {w, g};
}

ClientDataSet* fDetalhe(QObject* Dono, const char* sNome, const char* sProvedor)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    ds->SetProviderName(QString::fromLatin1(sProvedor));
    ds->SetRemoteServer(DM1->DMEmpresas);
    return ds;
}

ClientDataSet* fLista(QObject* Dono, const char* sNome)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    return ds;
}

DBLookupComboBox* fLookup(DBLookupComboBox* c, ClientDataSet* Lista, const char* sChave, const char* sNome)
{
    return fLigaLista(c, Lista, sChave, sNome);
}

const QString kSQLResponsaveis = QStringLiteral(
    "SELECT ID_Pessoa, Nome FROM Pessoas AS U INNER JOIN Usu_Cfg AS CFG ON U.ID_Pessoa = CFG.ID_Usuario"
    " INNER JOIN Usu_Ad AS UA ON U.ID_Pessoa = UA.ID_Usuario WHERE U.Usuario in (1,2) ORDER BY NOME");

} // namespace

TFrmCadEmpresas::TFrmCadEmpresas(QWidget* parent) : TFrmCadastro(200, parent)
{
    setObjectName(QStringLiteral("FrmCadEmpresas"));
    SetCaption(QStringLiteral("Cadastro de Empresas"));

    CdsPess_Juridica = fDetalhe(this, "CdsPess_Juridica", "DspPess_Juridica");
    CdsPess_Obs = fDetalhe(this, "CdsPess_Obs", "DspPess_Obs");
    CdsEmp_Cfg = fDetalhe(this, "CdsEmp_Cfg", "DspEmp_Cfg");
    CdsPess_Certs = fDetalhe(this, "CdsPess_Certs", "DspPess_Certs");
    CdsNro_NF = fDetalhe(this, "CdsNro_NF", "DspNro_NF");
    DsPess_Juridica = new DataSource(CdsPess_Juridica, this);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    DsEmp_Cfg = new DataSource(CdsEmp_Cfg, this);
    DsPess_Certs = new DataSource(CdsPess_Certs, this);
    // A new row of a detail takes the company's id; in mode 1 changing a
    // detail needs the edit right.
    auto chave = [this](const char* campo) {
        return [this, campo](ClientDataSet& ds) {
            const int id = fIdEmpresa();
            if (id > 0)
                ds.FieldByName(QString::fromLatin1(campo))->SetAsInteger(id);
        };
    };
    auto direito = [this](ClientDataSet&) {
        if (m_modo == 1)
            fPermissao(30, 200, 0, nivModulo, opAlterar, true, true);
    };
    CdsPess_Juridica->OnNewRecord = chave("ID_Pessoa");
    CdsPess_Obs->OnNewRecord = chave("ID_Pessoa");
    CdsPess_Certs->OnNewRecord = chave("ID_Pessoa");
    CdsEmp_Cfg->OnNewRecord = chave("ID_Empresa");
    CdsEmp_Cfg->BeforeEdit = direito;
    CdsPess_Juridica->BeforeEdit = direito;
    CdsPess_Obs->BeforeInsert = direito;
    CdsPess_Obs->BeforeEdit = direito;
    CdsPess_Certs->BeforeInsert = direito;
    CdsPess_Certs->BeforeEdit = direito;
    CdsNro_NF->BeforeEdit = direito;

    CdsRegioes = fLista(this, "CdsRegioes");
    CdsGerenteCml = fLista(this, "CdsGerenteCml");
    CdsRespPosVenda = fLista(this, "CdsRespPosVenda");
    CdsRespAgendamento = fLista(this, "CdsRespAgendamento");
    CdsRespTecnico = fLista(this, "CdsRespTecnico");
    CdsTab_CodServico = fLista(this, "CdsTab_CodServico");
    for (const char* n : {"CdsAnamProntuario", "CdsAnamExFisico", "CdsAnamAudio"})
        CdsAnamneses << fLista(this, n);

    // The tab set below the ID box, across the form.
    PgcEmpresas = Controle<QTabWidget>("PgcEmpresas", 1, 0, 4);
    GradeDados->setRowStretch(3, 1);

    // --- Geral ---
    Pagina g = fPagina(PgcEmpresas, "TbsGeral", QStringLiteral("Geral"));
    TbsGeral = g.w;
    DBEdNome = g.campo<DBEdit>("LbNome", QStringLiteral("Razão Social"), "DBEdNome", DsPadrao, "Nome", 0, 0, 3);
    DBEdFantasia = g.campo<DBEdit>("LbFantasia", QStringLiteral("Nome Fantasia"), "DBEdFantasia", DsPadrao, "Fantasia", 0, 3, 2);
    DBEdNro_Docto = g.campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CNPJ"), "DBEdNro_Docto", DsPadrao, "Nro_Docto", 1, 0);
    LbNro_Docto = findChild<QLabel*>(QStringLiteral("LbNro_Docto"));
    DBEdIE_RG = g.campo<DBEdit>("LbIE_RG", QStringLiteral("Número Insc. Estadual"), "DBEdIE_RG", DsPadrao, "IE_RG", 1, 1);
    LbIE_RG = findChild<QLabel*>(QStringLiteral("LbIE_RG"));
    DBEdCCM_NIT = g.campo<DBEdit>("LbCCM_NIT", QStringLiteral("Número CCM"), "DBEdCCM_NIT", DsPadrao, "CCM_NIT", 1, 2);
    LbCCM_NIT = findChild<QLabel*>(QStringLiteral("LbCCM_NIT"));
    CmbEnquadramento = g.campo<QComboBox>("LbEnquadramento", QStringLiteral("Enquadramento"), "CmbEnquadramento",
                                          nullptr, "", 1, 3);
    CmbEnquadramento->addItems({QStringLiteral("Lucro Real"), QStringLiteral("Lucro Presumido"),
                                QStringLiteral("Simples Nacional"), QStringLiteral("Lucro Arbitrado")});
    CmbTipo_Sociedade = g.campo<QComboBox>("LbTipo_Sociedade", QStringLiteral("Tipo de Sociedade"), "CmbTipo_Sociedade",
                                           nullptr, "", 1, 4);
    CmbTipo_Sociedade->addItems({QStringLiteral("Sociedade Comum"), QStringLiteral("Sociedade Simples"),
                                 QStringLiteral("Sociedade Limitada"), QStringLiteral("Contribuinte Individual"),
                                 QStringLiteral("Sociedade Comandita Simples"), QStringLiteral("Sociedade Nome Coletivo"),
                                 QStringLiteral("Sociedade Comandita Ações  S/A"),
                                 QStringLiteral("Sociedade Conta de Participação")});
    pComboIndice(CmbEnquadramento, [this] { return CdsPess_Juridica; }, "Enquadramento");
    pComboIndice(CmbTipo_Sociedade, [this] { return CdsPess_Juridica; }, "Tipo_Sociedade");

    RbFaturamento = MakeNamed<QRadioButton>(g.w, "RbFaturamento");
    RbFaturamento->setText(QStringLiteral("Faturamento"));
    RbFaturamento->setChecked(true);
    RbCobranca = MakeNamed<QRadioButton>(g.w, "RbCobranca");
    RbCobranca->setText(QStringLiteral("Cobrança"));
    g.g->addWidget(RbFaturamento, 4, 0);
    g.g->addWidget(RbCobranca, 4, 1);
    ConnectGuarded(RbCobranca, &QRadioButton::toggled, this, [this](bool b) { pEnderecoCobranca(b); });
    DBEdCep = g.campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", DsPadrao, "Cep", 3, 0);
    LbCep = findChild<QLabel*>(QStringLiteral("LbCep"));
    CmbTipo_End = g.campo<DBLookupComboBox>("LbTipo_End", QStringLiteral("Tipo"), "CmbTipo_End", DsPadrao, "Tipo_End", 3, 1);
    pListaTipoLogradouro(CmbTipo_End);
    DBEdEndereco = g.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", DsPadrao, "Endereco", 3, 2, 2);
    DBEdEnd_Nro = g.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", DsPadrao, "End_Nro", 3, 4);
    DBEdComplemento = g.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento", DsPadrao,
                                      "Complemento", 4, 0);
    DBEdBairro = g.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", DsPadrao, "Bairro", 4, 1);
    DBEdCod_Municipio = g.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", DsPadrao,
                                        "Cod_Municipio", 4, 2);
    LbMunicipio = MakeLabel(g.w, "LbMunicipio", QString());
    g.g->addWidget(LbMunicipio, 9, 3);
    CmbUF = g.campo<DBLookupComboBox>("LbUF", QStringLiteral("UF"), "CmbUF", DsPadrao, "UF", 4, 4);
    pListaUF(CmbUF);
    LcbRegiao = fLookup(g.campo<DBLookupComboBox>("LbRegiao", QStringLiteral("Região"), "LcbRegiao", DsPadrao,
                                                  "ID_Regiao", 5, 0, 2),
                        CdsRegioes, "ID_Regiao", "Descricao");
    pListaEscolha(LcbRegiao, [this] {
        pCarregaLista(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes ORDER BY Descricao"));
    });
    connect(DBEdCep, &QLineEdit::editingFinished, this, [this] { Guard([this] { pSaiCep(); }); });
    // Enter in the postal code or the municipality does what leaving does
    // and keeps the focus there.
    DBEdCep->installEventFilter(this);
    DBEdCod_Municipio->installEventFilter(this);
    LbPesquisarMunicipio = MakeLabel(g.w, "LbPesquisarMunicipio", QStringLiteral("Pesquisar"));
    g.g->addWidget(LbPesquisarMunicipio, 8, 3);
    // The municipality: its code, the name beside it and its search, which
    // also writes the state; the NF-e settings follow it.
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbMunicipio, LbPesquisarMunicipio, CmbUF);
    m_municipio.pEscolhido = [this, uf = m_municipio.pEscolhido](ClientDataSet& Municipio) {
        uf(Municipio);
        pHabNFe();
    };
    pLigaCodigo(m_municipio);
    connect(DBEdCod_Municipio, &QLineEdit::editingFinished, this, [this] { Guard([this] { pHabNFe(); }); });
    LbPesquisarMapa = MakeLabel(g.w, "LbPesquisarMapa", QStringLiteral("Pesquisar Mapa"));
    LbPesquisarMapa->installEventFilter(this);
    g.g->addWidget(LbPesquisarMapa, 4, 4);
    DBEdFone1 = g.campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", DsPadrao, "Fone1", 5, 2);
    DBEdFone2 = g.campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", DsPadrao, "Fone2", 5, 3);
    pLigaFone(DBEdFone1);
    pLigaFone(DBEdFone2);
    DBEdEmail = g.campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", DsPadrao, "Email", 6, 0);
    LbEnviar = MakeLabel(g.w, "LbEnviar", QStringLiteral("Enviar"));
    g.g->addWidget(LbEnviar, 13, 1);
    DBEdSite = g.campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", DsPadrao, "Site", 6, 2);
    LbAbrir = MakeLabel(g.w, "LbAbrir", QStringLiteral("Abrir"));
    g.g->addWidget(LbAbrir, 13, 3);
    for (QLabel* link : {LbEnviar, LbAbrir})
        link->installEventFilter(this);
    for (DBEdit* e : {DBEdEmail, DBEdSite})
        connect(e, &QLineEdit::textChanged, this, [this] { pHabLinks(); });
    DBEdcodCNES = g.campo<DBEdit>("LbcodCNES", QStringLiteral("Código CNES"), "DBEdcodCNES", DsPess_Juridica, "codCNES",
                                  6, 4);
    pSoDigitos(DBEdcodCNES);
    connect(DBEdEmail, &QLineEdit::editingFinished, this, [this] {
        Guard([this] {
            const QString email = DBEdEmail->text().trimmed();
            if (!email.isEmpty() && !fValidaEmail(email)) {
                DBEdEmail->setFocus();
                MsgBoxAbort(QStringLiteral("E-mail inválido."));
            }
        });
    });
    DBMemoObs = g.campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", DsPess_Obs, "Obs", 7, 0, 4);
    m_logo = fLogoPessoa(g.w);
    m_logo.fPasta = [] { return kPastaLogo; };
    m_logo.fArquivo = [this] { return fArquivoLogo(fIdEmpresa()); };
    m_logo.fLinha = [this] { return CdsEmp_Cfg; };
    ImgLogo = m_logo.ImgLogo;
    ImgTrabalho = m_logo.ImgTrabalho;
    LbExcluirLogo = m_logo.LbExcluirLogo;
    ImgLogo->installEventFilter(this);
    g.g->addWidget(ImgLogo, 15, 4);
    LbExcluirLogo->installEventFilter(this);
    g.g->addWidget(LbExcluirLogo, 16, 4);

    // --- Comercial ---
    Pagina c = fPagina(PgcEmpresas, "TbsComercial", QStringLiteral("Comercial"));
    TbsComercial = c.w;
    LcbGerenteCml = fLookup(c.campo<DBLookupComboBox>("LbGerenteCml", QStringLiteral("Gerente Comercial"),
                                                      "LcbGerenteCml", DsEmp_Cfg, "ID_GerenteCml", 0, 0, 2),
                            CdsGerenteCml, "ID_Pessoa", "Nome");
    LcbRespPosVenda = fLookup(c.campo<DBLookupComboBox>("LbRespPosVenda", QStringLiteral("Responsável Pós-Venda"),
                                                        "LcbRespPosVenda", DsEmp_Cfg, "ID_RespPosVenda", 1, 0, 2),
                              CdsRespPosVenda, "ID_Pessoa", "Nome");
    LcbRespAgendamento = fLookup(
        c.campo<DBLookupComboBox>("LbRespAgendamento", QStringLiteral("Responsável por Agendamentos"),
                                  "LcbRespAgendamento", DsEmp_Cfg, "ID_RespAgendamento", 2, 0, 2),
        CdsRespAgendamento, "ID_Pessoa", "Nome");
    for (auto [lista, ds] : {std::pair{LcbGerenteCml, CdsGerenteCml}, std::pair{LcbRespPosVenda, CdsRespPosVenda},
                             std::pair{LcbRespAgendamento, CdsRespAgendamento}})
        pListaEscolha(lista, [this, ds] { pCarregaLista(ds, kSQLResponsaveis); });
    DBEdPct_ComImplant = c.campo<DBEdit>("LbPct_ComImplant", QStringLiteral("Percentual Implantação"),
                                         "DBEdPct_ComImplant", DsEmp_Cfg, "Pct_ComImplant", 3, 0);
    DBEdPct_ComRenova = c.campo<DBEdit>("LbPct_ComRenova", QStringLiteral("Percentual Renovação"), "DBEdPct_ComRenova",
                                        DsEmp_Cfg, "Pct_ComRenova", 3, 1);
    c.g->setRowStretch(8, 1);

    // --- Configuração de Documentos, and the base documents' page (never shown) ---
    Pagina d = fPagina(PgcEmpresas, "TbsDocumentos", QStringLiteral("Configuração de Documentos"));
    TbsDocumentos = d.w;
    Pagina b = fPagina(PgcEmpresas, "TbsDocBase", QStringLiteral("Documentos Base"));
    TbsDocBase = b.w;
    PgcEmpresas->setTabVisible(PgcEmpresas->indexOf(TbsDocBase), false);
    const char* anamneses[] = {"Anamnese do Prontuário Clínico", "Anamnese do Exame Físico", "Anamnese da Audiometria"};
    const char* camposAnam[] = {"ID_AnamProntuario", "ID_AnamExFisico", "ID_AnamAudio"};
    DBLookupComboBox** lookupsAnam[] = {&LcbAnamProntuario, &LcbAnamExFisico, &LcbAnamAudio};
    for (int k = 0; k < 3; ++k) {
        const QByteArray nome = "LcbAnam" + QByteArray::number(k);
        *lookupsAnam[k] = fLookup(d.campo<DBLookupComboBox>(("Lb" + nome).constData(), QString::fromUtf8(anamneses[k]),
                                                            nome.constData(), DsEmp_Cfg, camposAnam[k], 2 * k, 0, 2),
                                  CdsAnamneses[k], "ID_AnamCFG", "Descricao");
        pSoEscolha(*lookupsAnam[k]);
        QLabel* link = MakeLabel(d.w, ("LbCadastroAnam" + QByteArray::number(k)).constData(), QStringLiteral("Cadastro"));
        link->installEventFilter(this);
        d.g->addWidget(link, 4 * k + 1, 2);
        LbCadastroAnam << link;
    }
    int linhaVisivel = 0;
    int linhaBase = 0;
    for (const SlotDocumento& s : fSlotsDocumento()) {
        ClientDataSet* lista = fLista(this, ("CdsModelos" + QByteArray::number(s.iPack)).constData());
        CdsModelos << lista;
        const QByteArray nome = "CmbModelo" + QByteArray::number(s.iPack);
        DBLookupComboBox* cmb = nullptr;
        if (s.bVisivel) {
            cmb = d.campo<DBLookupComboBox>(("Lb" + nome).constData(), QString::fromUtf8(s.sRotulo), nome.constData(),
                                            DsEmp_Cfg, s.sCampo, 2 * (linhaVisivel % 3) + 1, 3 + linhaVisivel / 3);
            ++linhaVisivel;
        } else {
            cmb = b.campo<DBLookupComboBox>(("Lb" + nome).constData(), QString::fromUtf8(s.sRotulo), nome.constData(),
                                            DsEmp_Cfg, s.sCampo, linhaBase / 3, linhaBase % 3);
            ++linhaBase;
        }
        fLookup(cmb, lista, "ID_Form", "Descricao");
        pSoEscolha(cmb);
        CmbModelos << cmb;
    }
    const char* tipos[][2] = {{"Tipo_PPRA", "Tipo do Documento Base do PPRA"},
                              {"Tipo_PCMAT", "Tipo do Documento Base do PCMAT"},
                              {"Tipo_LTCAT", "Tipo do Documento Base do LTCAT"},
                              {"Tipo_PCMSO", "Tipo do Documento Base do PCMSO"}};
    for (int k = 0; k < 4; ++k) {
        const QByteArray nome = QByteArray("Cmb") + tipos[k][0];
        auto* cmb = b.campo<DBIndexComboBox>(("Lb" + nome).constData(), QString::fromUtf8(tipos[k][1]), nome.constData(),
                                             DsEmp_Cfg, tipos[k][0], 10 + k, 0);
        cmb->addItems({QStringLiteral("Formulário (Modelos)"), QStringLiteral("Word")});
        CmbTipos << cmb;
    }
    LcbRespTecnico = fLookup(d.campo<DBLookupComboBox>("LbRespTecnico", QStringLiteral("Responsável Técnico da Empresa"),
                                                       "LcbRespTecnico", DsEmp_Cfg, "ID_RespTecnico", 7, 0, 2),
                             CdsRespTecnico, "ID_Medico", "Nome");
    pListaEscolha(LcbRespTecnico, [this] {
        pCarregaLista(CdsRespTecnico,
                      QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P INNER JOIN Prof_Cfg PCfg"
                                     " ON P.ID_Pessoa = PCfg.ID_Profissional WHERE P.Usuario in (1,2) AND PCfg.Medico = 0"
                                     " ORDER BY P.Nome"));
    });
    d.g->setRowStretch(20, 1);

    // --- Configurações Gerais ---
    Pagina cf = fPagina(PgcEmpresas, "TbsConfiguracoes", QStringLiteral("Configurações Gerais"));
    TbsConfiguracoes = cf.w;
    const char* horarios[][3] = {{"Atend_Hora_Ini", "Horário Inicial", "0"},
                                 {"Atend_Inter_Ini", "Início de Intervalo", "1"},
                                 {"Atend_Inter_Fin", "Final de Intervalo", "2"},
                                 {"Atend_Hora_Fin", "Horário Final", "3"},
                                 {"Atend_Intervalo", "Intervalo Entre os Atendimentos", "4"}};
    for (const auto& h : horarios) {
        const QByteArray nome = QByteArray("DBEd") + h[0];
        cf.campo<DBEdit>(("Lb" + QByteArray(h[0])).constData(), QString::fromUtf8(h[1]), nome.constData(), DsEmp_Cfg, h[0],
                         0, QByteArray(h[2]).toInt());
    }
    const char* numeros[][2] = {
        {"Atend_Max_Manha", "Quantidade Máxima de Funcionários que poderão ser Agendados pela Manhã"},
        {"Atend_Max_Tarde", "Quantidade Máxima de Funcionários que poderão ser Agendados a Tarde"},
        {"Cons_Agen_Prz", "Prazo Máximo para Agendamento de Consultas (Dias)"},
        {"Cons_Canc_Prz", "Prazo Máximo para Cancelamento ou Remarcação de Consultas (Dias)"},
        {"Encaixes", "Permitir Encaixes"},
        {"Pct_IR", "Percentual de IR"},
        {"Vlr_IR", "Retenção a partir (IR)"},
        {"Pct_INSS", "Percentual INSS"},
        {"Pct_PIS", "Percentual do PIS"},
        {"Pct_Cofins", "Percentual do COFINS"},
        {"Pct_CSLL", "Percentual do CSLL"},
        {"Vlr_Contrib", "Retenção a Partir de"},
        {"Pct_Reajuste", "Percentual de Reajuste de Contrato"},
        {"Masc_PlaContas", "Máscara do Plano de Contas Contábil"},
    };
    int n = 0;
    for (const auto& c2 : numeros) {
        const QByteArray nome = QByteArray("DBEd") + c2[0];
        auto* e = cf.campo<DBEdit>(("Lb" + QByteArray(c2[0])).constData(), QString::fromUtf8(c2[1]), nome.constData(),
                                   DsEmp_Cfg, c2[0], 1 + n / 5, n % 5);
        if (QByteArray(c2[0]) == "Masc_PlaContas")
            DBEdMasc_PlaContas = e;
        ++n;
    }
    auto* atendimento = cf.campo<DBIndexComboBox>("LbAtend_Recepcao", QStringLiteral("Atendimento na Recepção por"),
                                                  "CmbAtend_Recepcao", DsEmp_Cfg, "Atend_Recepcao", 4, 0);
    atendimento->addItems({QStringLiteral("Ordem de Chegada"), QStringLiteral("Agendamento")});
    CmbBaixa_Cheque = cf.campo<DBIndexComboBox>("LbBaixa_Cheque", QStringLiteral("Cheque - Baixa de Títulos"),
                                                "CmbBaixa_Cheque", DsEmp_Cfg, "Baixa_Cheque", 4, 1);
    CmbBaixa_Cheque->addItems(
        {QStringLiteral("Não Aplicável"), QStringLiteral("Na Emissão do Cheque"), QStringLiteral("Na Compensação")});
    pCamposListaCodServico(CdsTab_CodServico);
    LcbCodServico = fLookup(cf.campo<DBLookupComboBox>("LbCodServico", QStringLiteral("Código do Serviço - ISS"),
                                                       "LcbCodServico", DsEmp_Cfg, "ID_TabCodServico", 4, 2, 2),
                            CdsTab_CodServico, "ID_TabCodServico", "Dsc_Servico");
    pListaEscolha(LcbCodServico, [this] { pCarregaCodServicosEmpresa(CdsTab_CodServico, fIdEmpresa()); });
    LbCadastroCodServico = MakeLabel(cf.w, "LbCadastroCodServico", QStringLiteral("Cadastro"));
    LbCadastroCodServico->installEventFilter(this);
    cf.g->addWidget(LbCadastroCodServico, 9, 4);
    EdNro_NF = cf.campo<QLineEdit>("LbNro_NF", QStringLiteral("Número da Última Nota Fiscal"), "EdNro_NF", nullptr, "", 5,
                                   0);
    LbNro_NF = findChild<QLabel*>(QStringLiteral("LbNro_NF"));
    DBCkbNFe = MakeNamed<DBCheckBox>(cf.w, "DBCkbNFe");
    DBCkbNFe->setText(QStringLiteral("Usa Nota Fiscal Eletrônica (NF-e)"));
    DBCkbNFe->setDataSource(DsEmp_Cfg);
    DBCkbNFe->setDataField(QStringLiteral("NFe"));
    cf.g->addWidget(DBCkbNFe, 11, 1, 1, 2);
    DBCkbTipo_NF = MakeNamed<DBCheckBox>(cf.w, "DBCkbTipo_NF");
    DBCkbTipo_NF->setText(QStringLiteral("Empresa com Regime Tributário de Nota Fiscal por Código de Serviço"));
    DBCkbTipo_NF->setDataSource(DsEmp_Cfg);
    DBCkbTipo_NF->setDataField(QStringLiteral("Tipo_NF"));
    DBCkbTipo_NF->SetReversed(true);
    cf.g->addWidget(DBCkbTipo_NF, 12, 0, 1, 3);
    BtnNFe = MakeButton(cf.w, "BtnNFe", QStringLiteral("Configurações NF-e"));
    cf.g->addWidget(BtnNFe, 11, 3);
    ConnectGuarded(BtnNFe, &QPushButton::clicked, this, [this] { BtnNFeClick(); });
    ConnectGuarded(DBCkbNFe, &QCheckBox::clicked, this, [this] { pHabNFe(); });
    ConnectGuarded(DBCkbTipo_NF, &QCheckBox::clicked, this, [this] { pHabNFe(); });
    cf.g->setRowStretch(13, 1);
    // The long captions wrap, so that the page fits the screen's width.
    for (QLabel* rotulo : cf.w->findChildren<QLabel*>())
        rotulo->setWordWrap(true);

    // --- eSocial ---
    Pagina e = fPagina(PgcEmpresas, "TbsESocial", QStringLiteral("eSocial"));
    TbsESocial = e.w;
    m_certificado = fCertificadoPessoa(e.w, e.g, 0, CdsPess_Certs, DsPess_Certs);
    CmbTipo_Certificado = m_certificado.CmbTipo_Certificado;
    DBEdNome_Arquivo = m_certificado.DBEdNome_Arquivo;
    LbSelecionar = m_certificado.LbSelecionar;
    LbSelecionar->installEventFilter(this);
    DBEdSenha = m_certificado.DBEdSenha;
    LbSenha = m_certificado.LbSenha;
    e.g->setRowStretch(10, 1);

    ConnectGuarded(PgcEmpresas, &QTabWidget::currentChanged, this, [this] { PgcEmpresasChange(); });
    connect(this, &QDialog::accepted, this, [this] { Guard([this] { pRecarregaEmpresaLogada(); }); });

    AdicionaDetalhe(CdsPess_Juridica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsEmp_Cfg, QStringLiteral("ID_Empresa"));
    AdicionaDetalhe(CdsPess_Certs, QStringLiteral("ID_Pessoa"));
    // The counter row keeps its own key (a new company's counters are made by
    // the server at its first save).
    AdicionaDetalhe(CdsNro_NF, QString(), false);
    resize(900, 640);
}

bool TFrmCadEmpresas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isEnabled()) {
            if (o == ImgLogo)
                Guard([this] { ImgLogoClick(); });
            else if (o == LbExcluirLogo)
                Guard([this] { LbExcluirLogoClick(); });
            else if (o == LbSelecionar)
                Guard([this] { LbSelecionarClick(); });
            else if (o == LbPesquisarMapa)
                Guard([this] { LbPesquisarMapaClick(); });
            else if (o == LbEnviar)
                Guard([this] { LbEnviarClick(); });
            else if (o == LbAbrir)
                Guard([this] { LbAbrirClick(); });
            else if (o == LbCadastroCodServico)
                Guard([this] { LbCadastroCodServicoClick(); });
            else if (const int k = int(LbCadastroAnam.indexOf(static_cast<QLabel*>(w))); k >= 0)
                Guard([this, k] { pCadastroAnamnese(k); });
        }
    }
    if (e->type() == QEvent::KeyPress && (o == DBEdCep || o == DBEdCod_Municipio)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            auto* edit = static_cast<DBEdit*>(o);
            Guard([this, edit] {
                if (edit == DBEdCep) {
                    edit->commit();
                    pSaiCep();
                } else {
                    pEnterSaiEVolta(edit);
                }
            });
            return true;
        }
    }
    return TFrmCadastro::eventFilter(o, e);
}

int TFrmCadEmpresas::fIdEmpresa() const
{
    const Field* id = Cadastro() ? Cadastro()->FindField(QStringLiteral("ID_Pessoa")) : nullptr;
    return id && !id->IsNull() ? id->AsInteger() : -1;
}

void TFrmCadEmpresas::pAbreDetalhe(ClientDataSet* Cds, const char*)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    const int id = fIdEmpresa();
    Cds->params()[0].value = id > 0 ? id : -1;
    Cds->Open();
    if (Cds == CdsEmp_Cfg)
        pFormatosEmp_Cfg();
}

void TFrmCadEmpresas::pFormatosEmp_Cfg()
{
    for (const char* c : {"Pct_ComImplant", "Pct_ComRenova", "Pct_IR", "Pct_INSS", "Pct_PIS", "Pct_Cofins", "Pct_CSLL",
                          "Pct_Reajuste"})
        pFormatoPercentual(CdsEmp_Cfg->FieldByName(QString::fromLatin1(c)));
    for (const char* c : {"Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin", "Atend_Hora_Fin", "Atend_Intervalo"})
        pFormatoHora(CdsEmp_Cfg->FieldByName(QString::fromLatin1(c)));
}

void TFrmCadEmpresas::pCarregaLista(ClientDataSet* Lista, const QString& sSQL)
{
    pRetornaDataSetServer(Lista, sSQL);
}

void TFrmCadEmpresas::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    Field* empresa = ds->FieldByName(QStringLiteral("Empresa"));
    if (empresa->Tag() != 0) {
        m_modo = 2;
        // A person who already exists keeps who created it and its status.
        for (const char* campo : {"Status", "ID_Usu_Cad"}) {
            Field* f = ds->FieldByName(QString::fromLatin1(campo));
            f->SetValue(f->OldValue());
        }
    } else {
        m_modo = 0;
        for (const char* f : {"Usuario", "Prospect", "Cliente", "Fornecedor", "Parceiro", "Cli_Parceiro", "Contato",
                              "Profissional", "Funcionario", "NroDocto_Obrig"})
            ds->FieldByName(QString::fromLatin1(f))->SetAsInteger(0);
    }
    empresa->SetAsInteger(1);
}

void TFrmCadEmpresas::pInsereEmp_Cfg()
{
    // A new company's settings: the attendance and tax defaults, the first
    // form of every document slot, the word-processor kinds off and the
    // shipped questionnaires.
    ClientDataSet* c = CdsEmp_Cfg;
    c->Append();
    const std::pair<const char*, QVariant> padroes[] = {
        {"Atend_Hora_Ini", 800}, {"Atend_Inter_Ini", 1200}, {"Atend_Inter_Fin", 1300}, {"Atend_Hora_Fin", 1800},
        {"Atend_Intervalo", 10}, {"Atend_Max_Manha", 150}, {"Atend_Max_Tarde", 150}, {"Cons_Agen_Prz", 5},
        {"Cons_Canc_Prz", 2}, {"Atend_Recepcao", 0}, {"Pct_IR", 1.5}, {"Vlr_IR", 10.0}, {"Pct_INSS", 11.0},
        {"Pct_PIS", 0.65}, {"Pct_Cofins", 3.0}, {"Pct_CSLL", 1.0}, {"Vlr_Contrib", 5000.0}, {"Pct_Reajuste", 5.0},
        {"Baixa_Cheque", 2}, {"ID_TabCodServico", 1}, {"Masc_PlaContas", QStringLiteral("9.9.9.999.99999;0; ")},
        {"NFe", 1}, {"Tipo_NF", 0}, {"Logotipop", 1}, {"Tipo_PPRA", 0}, {"Tipo_PCMAT", 0}, {"Tipo_LTCAT", 0},
        {"Tipo_PCMSO", 0}, {"ID_AnamProntuario", 1}, {"ID_AnamExFisico", 2}, {"ID_AnamAudio", 3},
    };
    for (const auto& [campo, valor] : padroes)
        c->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    for (const SlotDocumento& s : fSlotsDocumento())
        c->FieldByName(QString::fromLatin1(s.sCampo))->SetAsInteger(1);
}

void TFrmCadEmpresas::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    // What the company register requires of a company.
    for (const char* f : {"Fantasia", "Nro_Docto", "IE_RG", "Endereco", "End_Nro", "Bairro", "Cep", "Cod_Municipio",
                          "UF", "Fone1", "Email"})
        ds->FieldByName(QString::fromLatin1(f))->SetRequired(true);
    if (!ds->IsEditing())
        m_modo = 1;
    // The saved flag of the kit: an existing person keeps its id.
    if (m_modo == 2)
        SetTag(this, 1);

    pAbreDetalhe(CdsPess_Juridica, "ID_Pessoa");
    pAbreDetalhe(CdsEmp_Cfg, "ID_Empresa");
    pAbreDetalhe(CdsPess_Obs, "ID_Pessoa");
    if (m_modo != 1) {
        if (CdsPess_Juridica->IsEmpty()) {
            CdsPess_Juridica->Append();
            CdsPess_Juridica->FieldByName(QStringLiteral("admPublica"))->SetAsInteger(1);
            CdsPess_Juridica->FieldByName(QStringLiteral("Enquadramento"))->SetAsInteger(0);
            CdsPess_Juridica->FieldByName(QStringLiteral("Tipo_Sociedade"))->SetAsInteger(2);
        }
        if (CdsEmp_Cfg->IsEmpty())
            pInsereEmp_Cfg();
        PgcEmpresas->setTabVisible(PgcEmpresas->indexOf(TbsESocial), false);
    }
    auto indice = [](const ClientDataSet* c, const char* campo) {
        const Field* f = c->Active() && !c->IsEmpty() ? c->FieldByName(QString::fromLatin1(campo)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : -1;
    };
    // A new person's postal code, typed in the pre-check, fills the address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    if (m_modo == 0 && !cep.isEmpty())
        pPreencheEnderecoCEP(cep, CmbTipo_End, CmbUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbMunicipio);
    for (ClientDataSet* linha : {ds, CdsPess_Juridica})
        linha->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    pMascaraFone(DBEdFone1);
    pMascaraFone(DBEdFone2);
    pHabLinks();
    CmbEnquadramento->setCurrentIndex(indice(CdsPess_Juridica, "Enquadramento"));
    CmbTipo_Sociedade->setCurrentIndex(indice(CdsPess_Juridica, "Tipo_Sociedade"));
    pMaskTipoPessoa(ds->FieldByName(QStringLiteral("Tipo_Pessoa")), ds->FieldByName(QStringLiteral("Nro_Docto")),
                    ds->FieldByName(QStringLiteral("IE_RG")), ds->FieldByName(QStringLiteral("CCM_NIT")), LbNro_Docto,
                    LbIE_RG, LbCCM_NIT, CmbTipo_Sociedade, CmbEnquadramento);
    pMostraMunicipio();
    const QString regiao = ds->FieldByName(QStringLiteral("ID_Regiao"))->AsString();
    pCarregaLista(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                  .arg(regiao.isEmpty() ? QStringLiteral("-1") : regiao));
    m_cepLembrado = ds->FieldByName(QStringLiteral("Cep"))->AsString();

    // The logo, when the company has one.
    if (m_modo == 1)
        m_logo.pMostra();

    m_cnpjLembrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    SetHint(LbNro_Docto, m_cnpjLembrado);
    m_semDireitoEdicao = !fPermissao(30, 200, 0, nivModulo, opAlterar, false, false);
    SetTag(TbsGeral, m_semDireitoEdicao ? 1 : 0);
    ImgLogo->setEnabled(m_modo == 1 && !m_semDireitoEdicao);
    LbExcluirLogo->setEnabled(!m_semDireitoEdicao && !ImgLogo->pixmap().isNull());
    const QWidget* paginas[] = {TbsComercial, TbsDocumentos, TbsConfiguracoes};
    for (int r = 0; r < 3; ++r)
        PgcEmpresas->setTabVisible(PgcEmpresas->indexOf(const_cast<QWidget*>(paginas[r])),
                                   fPermissao(30, 200, qint16(r + 1), nivRecurso, opAcesso, false, false));
    m_semDireitoNFe = !fPermissao(30, 200, 4, nivRecurso, opAcesso, false, false);
    pHabNFe();

    // The first save of modes 0 and 2 carries the owner data "I<id>;".
    m_antesAplicar = ds->BeforeApplyUpdates;
    ds->BeforeApplyUpdates = [this](ClientDataSet& d, QVariant& ownerData) {
        QString& hint = mainWindowState().CpgModulos.Hint;
        hint.clear();
        if (m_modo != 1)
            hint = QStringLiteral("I%1;").arg(fIdEmpresa());
        if (m_antesAplicar)
            m_antesAplicar(d, ownerData);
        else
            ownerData = hint;
        hint.clear();
    };
}

void TFrmCadEmpresas::pAntesConfirmar()
{
    // The certificate "A1" needs its password and its file.
    if (const QString faltam = m_certificado.fFaltas(); !faltam.isEmpty()) {
        PgcEmpresas->setCurrentWidget(TbsESocial);
        MsgBoxAbort(QStringLiteral("Preencha os campos obrigatórios ou inválidos:\r") + faltam);
    }
    // An emptied note is no row.
    if (CdsPess_Obs->Active() && CdsPess_Obs->IsEditing()
        && CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty()) {
        if (CdsPess_Obs->State() == DataSetState::Insert)
            CdsPess_Obs->Cancel();
        else
            CdsPess_Obs->Delete();
    }
    // The number of the last service invoice, when it was changed, goes to
    // its counter row, saved with the company once every check passed (the
    // server checks the number and the right again).
    const QString numero = EdNro_NF->text().trimmed();
    if (m_modo == 1 && m_nroNFCarregado && numero != QString::number(m_nroNF) && CdsNro_NF->Active()
        && !CdsNro_NF->IsEmpty()) {
        const std::optional<int> nro = fNumeroNotaFiscal(numero);
        if (!nro) {
            PgcEmpresas->setCurrentWidget(TbsConfiguracoes);
            EdNro_NF->setFocus();
            MsgBoxAbort(fMsgNumeroNotaFiscal());
        }
        if (CdsNro_NF->FieldByName(QStringLiteral("ID_Campo"))->AsInteger() != *nro) {
            CdsNro_NF->Edit();
            CdsNro_NF->FieldByName(QStringLiteral("ID_Campo"))->SetAsInteger(*nro);
            CdsNro_NF->Post();
        }
    }
}

void TFrmCadEmpresas::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    // The CCM as the RPS batch writes it, which the municipality's return
    // file names back.
    pGuardaCCM(ds->FieldByName(QStringLiteral("CCM_NIT")));
    const QString cnpj = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    if (cnpj != QLatin1String("00000000000000") && cnpj != m_cnpjLembrado) {
        if (!fValidaCNPJ(cnpj))
            Abort();
        fExisteCadastro(ds, QStringLiteral("Nro_Docto"), cnpj, QStringLiteral("Nome"),
                        QStringLiteral("CNPJ já está cadastrado para"));
    }
    pCopiaEnderecoCobranca(ds, CdsPess_Juridica);
}

void TFrmCadEmpresas::pRecarregaEmpresaLogada()
{
    ClientDataSet* logada = DM1->CdsEmpConn;
    if (!logada->Active() || logada->IsEmpty())
        return;
    const int id = fIdEmpresa();
    if (id <= 0 || logada->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger() != id)
        return;
    pRetornaDataSetServer(logada, logada->CommandText() + QStringLiteral(" WHERE E.ID_Pessoa = ") + QString::number(id));
}

void TFrmCadEmpresas::FormClose()
{
    ClientDataSet* ds = Cadastro();
    const bool semPapel = ds && ds->FieldByName(QStringLiteral("Empresa"))->Tag() == 1 && result() != mrOk;
    if (ds) {
        ds->BeforeApplyUpdates = m_antesAplicar;
        ds->FieldByName(QStringLiteral("Empresa"))->SetTag(0);
        for (const char* fone : {"Fone1", "Fone2"})
            ds->FieldByName(QString::fromLatin1(fone))->SetEditMask(QString());
        // The document labels the person kind gave go back to a company's.
        ds->FieldByName(QStringLiteral("Nro_Docto"))->SetDisplayLabel(QStringLiteral("Nº CNPJ"));
        ds->FieldByName(QStringLiteral("IE_RG"))->SetDisplayLabel(QStringLiteral("Número Insc. Eestadual"));
    }
    TFrmCadastro::FormClose();
    // A person who did not become a company leaves the module dataset.
    if (semPapel && ds->Active())
        ds->Close();
    for (ClientDataSet* l : {CdsRegioes, CdsGerenteCml, CdsRespPosVenda, CdsRespAgendamento, CdsRespTecnico,
                             CdsTab_CodServico})
        l->Close();
    for (ClientDataSet* l : CdsAnamneses)
        l->Close();
}

// --- Address ------------------------------------------------------------------------------------

void TFrmCadEmpresas::pEnderecoCobranca(bool bCobranca)
{
    DataSource* fonte = bCobranca ? DsPess_Juridica : DsPadrao;
    for (DataAwareControl* e : std::initializer_list<DataAwareControl*>{
             DBEdCep, CmbTipo_End, DBEdEndereco, DBEdEnd_Nro, DBEdComplemento, DBEdBairro, DBEdCod_Municipio, CmbUF,
             LcbRegiao})
        e->setDataSource(fonte);
    const ClientDataSet* linha = bCobranca ? CdsPess_Juridica : Cadastro();
    const QString regiao = linha->Active() && !linha->IsEmpty()
        ? linha->FieldByName(QStringLiteral("ID_Regiao"))->AsString() : QString();
    pCarregaLista(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                  .arg(regiao.isEmpty() ? QStringLiteral("-1") : regiao));
    pMostraMunicipio();
}

void TFrmCadEmpresas::pMostraMunicipio()
{
    pMostraCodigo(m_municipio);
}

void TFrmCadEmpresas::pSaiCep()
{
    const Field* f = DBEdCep->field();
    const QString cep = f ? f->AsString() : QString();
    if (cep.isEmpty() || cep == m_cepLembrado)
        return;
    pPreencheEnderecoCEP(cep, CmbTipo_End, CmbUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbMunicipio);
    m_cepLembrado = cep;
}

void TFrmCadEmpresas::LbPesquisarMunicipioClick()
{
    pPesquisaCodigo(m_municipio, QString());
}

void TFrmCadEmpresas::LbPesquisarMapaClick()
{
    const auto texto = [](const DataAwareControl* e) { return e->field() ? e->field()->AsString() : QString(); };
    pAbreMapa(this, LbMunicipio->text(), texto(CmbUF), texto(DBEdEndereco), texto(DBEdEnd_Nro), texto(DBEdCep));
}

void TFrmCadEmpresas::pHabLinks()
{
    LbEnviar->setEnabled(!DBEdEmail->text().trimmed().isEmpty());
    LbAbrir->setEnabled(!DBEdSite->text().trimmed().isEmpty());
}

void TFrmCadEmpresas::LbEnviarClick()
{
    pAbreEnderecoShell(QStringLiteral("mailto:") + DBEdEmail->text().trimmed());
}

void TFrmCadEmpresas::LbAbrirClick()
{
    pAbreSite(DBEdSite->text());
}

void TFrmCadEmpresas::LbCadastroCodServicoClick()
{
    ClientDataSet* codigos = DM1->CdsTab_CodServico;
    const auto fecha = qScopeGuard([codigos] { codigos->Close(); });
    if (fPesquisar(204, codigos, FiltroPesquisa{QStringLiteral("Empresa"), fIdEmpresa()},
                   QStringLiteral("Código Serviço"), QStringLiteral("Tabela de Códigos de Serviço"), 1, 1, 1)
        != mrOk)
        return;
    const int id = codigos->FieldByName(QStringLiteral("ID_TabCodServico"))->AsInteger();
    if (!CdsEmp_Cfg->IsEditing())
        CdsEmp_Cfg->Edit();
    CdsEmp_Cfg->FieldByName(QStringLiteral("ID_TabCodServico"))->SetAsInteger(id);
    pCarregaCodServico(CdsTab_CodServico, id);
}

// --- Pages --------------------------------------------------------------------------------------

void TFrmCadEmpresas::PgcEmpresasChange()
{
    CursorEspera espera;
    QWidget* pagina = PgcEmpresas->currentWidget();
    auto soAtual = [this](ClientDataSet* lista, const char* campo, const QString& sql) {
        if (lista->Active())
            return;
        const Field* f = CdsEmp_Cfg->Active() && !CdsEmp_Cfg->IsEmpty() ? CdsEmp_Cfg->FieldByName(QString::fromLatin1(campo))
                                                                         : nullptr;
        pCarregaLista(lista, sql.arg(f && !f->IsNull() ? f->AsString() : QStringLiteral("-1")));
    };
    if (pagina == TbsComercial) {
        const QString um = QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE ID_Pessoa = %1");
        soAtual(CdsGerenteCml, "ID_GerenteCml", um);
        soAtual(CdsRespPosVenda, "ID_RespPosVenda", um);
        CdsRespAgendamento->Close();
        soAtual(CdsRespAgendamento, "ID_RespAgendamento", um);
    } else if (pagina == TbsDocumentos) {
        TbsDocumentos->setFocus();
        if (!CdsAnamneses[0]->Active()) {
            soAtual(CdsRespTecnico, "ID_RespTecnico",
                    QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = %1"));
            pPreencheModelos();
            pCarregaAnamneses();
        }
    } else if (pagina == TbsConfiguracoes) {
        pHabEdit(EdNro_NF, m_modo == 1);
        for (QLabel* l : LbCadastroAnam)
            l->setEnabled(m_modo == 1);
        if (m_modo == 1 && !m_nroNFCarregado) {
            pAbreDetalhe(CdsNro_NF, "ID_Pessoa");
            const QString nro = CdsNro_NF->IsEmpty() ? QString() : CdsNro_NF->FieldByName(QStringLiteral("ID_Campo"))->AsString();
            EdNro_NF->setText(nro);
            m_nroNF = nro.toInt();
            m_nroNFCarregado = true;
        }
        if (!CdsTab_CodServico->Active()) {
            const Field* f = CdsEmp_Cfg->Active() && !CdsEmp_Cfg->IsEmpty()
                ? CdsEmp_Cfg->FieldByName(QStringLiteral("ID_TabCodServico")) : nullptr;
            pCarregaCodServico(CdsTab_CodServico, f && !f->IsNull() ? f->AsInteger() : -1);
        }
        m_semDireitoNFe = !fPermissao(30, 200, 4, nivRecurso, opAcesso, false, false);
        SetTag(BtnNFe, m_semDireitoNFe ? 1 : 0);
        pHabNFe();
    } else if (pagina == TbsESocial) {
        if (!CdsPess_Certs->Active())
            pAbreDetalhe(CdsPess_Certs, "ID_Pessoa");
        m_certificado.pMostra();
        pHabCertificado();
    }
}

void TFrmCadEmpresas::pPreencheModelos()
{
    ClientDataSet* tmp = DM1->CdsTmp;
    pRetornaDataSetServer(tmp, QStringLiteral("SELECT ID_Pack, ID_Form, Descricao FROM Pack_Cfg WHERE ID_Pack < 40"
                                              " ORDER BY ID_Pack, ID_Form"));
    const DataPacket modelos = tmp->Data();
    pFechaCDSTmp(tmp);
    for (qsizetype i = 0; i < fSlotsDocumento().size(); ++i) {
        CdsModelos[i]->SetData(fModelosSlot(modelos, fSlotsDocumento()[i].iPack));
        CmbModelos[i]->setEnabled(true);
    }
    // The base documents' forms are chosen only while their kind is "forms".
    for (int k = 0; k < 4; ++k) {
        const int base[] = {1, 11, 16, 21};
        for (qsizetype i = 0; i < fSlotsDocumento().size(); ++i) {
            if (fSlotsDocumento()[i].iPack == base[k])
                CmbModelos[i]->setEnabled(CmbTipos[k]->currentIndex() <= 0);
        }
    }
}

void TFrmCadEmpresas::pCarregaAnamneses()
{
    for (int k = 0; k < 3; ++k)
        pCarregaLista(CdsAnamneses[k], QStringLiteral("SELECT ID_AnamCFG, Descricao FROM Cfg_Anamnese"
                                                      " WHERE Tipo_AnamCFG = %1 ORDER BY Descricao")
                                           .arg(k));
}

void TFrmCadEmpresas::pCadastroAnamnese(int iTipo)
{
    ClientDataSet* cfg = DM1->CdsCfg_Anamnese;
    const char* titulos[] = {"Anamnese do Prontuário Clínico", "Anamnese do Exame Físico", "Anamnese da Audiometria"};
    const char* campos[] = {"ID_AnamProntuario", "ID_AnamExFisico", "ID_AnamAudio"};
    struct Fecha {
        ClientDataSet* ds;
        ~Fecha() { ds->Close(); }
    } fecha{cfg};
    pCamposModulo(cfg);
    if (Field* tipo = cfg->FindField(QStringLiteral("Tipo_AnamCFG")))
        tipo->SetTag(iTipo);
    if (fPesquisar(100, cfg, FiltroPesquisa{QStringLiteral("Tipo"), iTipo}, QStringLiteral("Descrição"),
                   QString::fromUtf8(titulos[iTipo]), 1, 0, 1)
        == mrOk) {
        if (!CdsEmp_Cfg->IsEditing())
            CdsEmp_Cfg->Edit();
        CdsEmp_Cfg->FieldByName(QString::fromLatin1(campos[iTipo]))
            ->SetValue(cfg->FieldByName(QStringLiteral("ID_AnamCFG"))->Value());
    }
    pCarregaAnamneses();
}

// --- Logo and certificate -----------------------------------------------------------------

void TFrmCadEmpresas::ImgLogoClick()
{
    m_logo.pEscolhe(this);
    TbsGeral->setFocus();
}

void TFrmCadEmpresas::LbExcluirLogoClick()
{
    m_logo.pExclui();
}

void TFrmCadEmpresas::LbSelecionarClick()
{
    m_certificado.pSelecionaArquivo(this);
}

void TFrmCadEmpresas::pHabCertificado()
{
    m_certificado.pHabilita();
}

void TFrmCadEmpresas::pHabNFe()
{
    // (the settings row of a new company is appended and not posted yet)
    const bool linha = CdsEmp_Cfg->Active() && (!CdsEmp_Cfg->IsEmpty() || CdsEmp_Cfg->IsEditing());
    const Field* nfe = linha ? CdsEmp_Cfg->FieldByName(QStringLiteral("NFe")) : nullptr;
    BtnNFe->setEnabled(fHabilitaNFe(m_modo, m_semDireitoNFe || Tag(BtnNFe) == 1,
                                    Cadastro() ? Cadastro()->FindField(QStringLiteral("Cod_Municipio")) : nullptr, nfe));
}

void TFrmCadEmpresas::BtnNFeClick()
{
    TFrmCadEmp_NFe dialogo(this);
    const ClientDataSet* ds = Cadastro();
    dialogo.EdMunicipio->setText(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsString() + QStringLiteral(" - ")
                                 + LbMunicipio->text() + QStringLiteral(" - ")
                                 + ds->FieldByName(QStringLiteral("UF"))->AsString());
    ShowModal(&dialogo);
}

} // namespace vemo

#include "moc_UCadEmpresas.cpp"
