#include "UCadFuncionarios.h"

#include "UCadFuncionarios_CAT.h"
#include "UCadFunc_Admissoes.h"
#include "UAbaAfastamento.h"
#include "UPront_Anexo.h"
#include "UWebCam.h"

#include "clinic/UAtendItensRegras.h"
#include "clinic/UAtendimentos.h"
#include "clinic/UGuiaEncRegras.h"
#include "clinic/UGuia_Enc.h"
#include "clinic/UNovaGuiaEnc.h"
#include "clinic/UNovoAtend.h"

#include "UFuncionarioRegras.h"

#include "clients/UControleCBO.h"
#include "clients/UControlesPessoa.h"
#include "clients/UDoctos_Anexo.h"
#include "clients/UPessoaRegras.h"
#include "core/UArquivos.h"
#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UClique.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"
#include "core/UPaginaCadastro.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace {


QString texto(const ClientDataSet* ds, const char* nome)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

QDate dataDe(const ClientDataSet* ds, const char* nome)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->IsNull() ? f->AsDate() : QDate();
}


QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLabel* asterisco(QLabel* l)
{
    l->setText(QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

const char* const kProtegidos[] = {"DBEdNome",  "DBEdNro_Docto", "DBEdCCM_NIT",    "DBEdIE_RG",  "DBEdOrgao_EmissorRG",
                                   "DBEdUF_RG", "DBEdNro_CTPS",  "DBEdSerie_CTPS", "DBEdUF_CTPS"};

} // namespace

TFrmCadFuncionarios::TFrmCadFuncionarios(QWidget* parent) : TFrmCadFuncionarioBase(160, parent)
{
    setObjectName(QStringLiteral("FrmCadFuncionarios"));
    SetCaption(QStringLiteral("Vemo® q5 - Funcionários"));
    // The training background lives beside the person's observation.
    CdsPess_Obs = fDetalhe("CdsPess_Obs", "DspPess_Obs", "ID_Pessoa");
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));

    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome"), "DBEdNome", "Nome", 0, 1, 3);
    Rotulo("LbCod_Funcionario", QStringLiteral("Código Funcionário"), 0, 4);
    GradeDados->addWidget(EdCod_Funcionario, 1, 4);
    LbLibera = Controle<QLabel>("LbLibera", 0, 5);
    LbLibera->setCursor(Qt::PointingHandCursor);
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });

    // The name takes the header's width.
    EdCod_Funcionario->setMaximumWidth(150);
    for (int coluna : {1, 2, 3})
        GradeDados->setColumnStretch(coluna, 1);

    // The tabs under the name: the personal data first.
    PgcFuncionario = Controle<QTabWidget>("PgcFuncionario", 1, 0, 6);
    // Every caption whole: the record is as wide as its tabs need.
    PgcFuncionario->setUsesScrollButtons(false);
    PgcFuncionario->setElideMode(Qt::ElideNone);
    PaginaCadastro dp(PgcFuncionario, "TabShtDadosPessoais", QStringLiteral("Dados Pessoais"));
    TabShtDadosPessoais = dp.widget();
    DataSource* ds = DsPadrao;
    DBEdFantasia = dp.campo<DBEdit>("LbFantasia", QStringLiteral("Como Gostaria de ser Chamado"), "DBEdFantasia", ds,
                                    "Fantasia", 0, 0, 2);
    DBEdNro_Docto = dp.campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CPF"), "DBEdNro_Docto", ds, "Nro_Docto", 0, 2);
    DBEdCCM_NIT = dp.campo<DBEdit>("LbCCM_NIT", QStringLiteral("NIS (PIS/NIT/PASEP)"), "DBEdCCM_NIT", ds, "CCM_NIT", 0,
                                   3);
    LbNIT_Obrig = asterisco(dp.controle<QLabel>("LbNIT_Obrig", 0, 4));
    DtpDta_Nascimento = dp.campo<DBDataPicker>("LbDta_Nascimento", QStringLiteral("Data Nascimento"),
                                               "DtpDta_Nascimento", DsPess_Fisica, "Dta_Nascimento", 0, 5);

    CmbSexo = dp.campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", DsPess_Fisica, "Sexo", 1, 0);
    CmbSexo->addItems(fItensSexo());
    CmbEst_Civil = dp.campo<DBIndexComboBox>("LbEst_Civil", QStringLiteral("Estado Civil"), "CmbEst_Civil",
                                             DsPess_Fisica, "Est_Civil", 1, 1);
    CmbEst_Civil->addItems(fItensEstCivil());
    CdsPaises = new ClientDataSet(this);
    CdsPaises->setObjectName(QStringLiteral("CdsPaises"));
    CmbPais = fLigaLista(dp.campo<DBLookupComboBox>("LbPais", QStringLiteral("Nacionalidade (País)"), "CmbPais",
                                                    DsPess_Fisica, "Cod_Pais", 1, 2, 2),
                         CdsPaises, "Cod_Pais", "Dsc_Pais");
    pListaEscolha(CmbPais, [this] {
        if (CdsPaises->RecordCount() <= 1)
            pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises"
                                                            " ORDER BY Descricao"));
    });
    dp.rotulo("LbIdade", QStringLiteral("Idade"), 1, 5);
    dp.grade()->addWidget(EdIdade, 3, 5);

    LbGrupoRG = dp.rotulo("LbGrupoRG", fRotuloGrupoRG(kPaisBrasil), 2, 0, 3);
    LbGrupoRG->setStyleSheet(QStringLiteral("font-weight: bold;"));
    DBEdIE_RG = dp.campo<DBEdit>("LbIE_RG", QStringLiteral("Nº do RG"), "DBEdIE_RG", ds, "IE_RG", 3, 0);
    DBEdOrgao_EmissorRG = dp.campo<DBEdit>("LbOrgao_EmissorRG", QStringLiteral("Órgão Emissor"), "DBEdOrgao_EmissorRG",
                                           DsPess_Fisica, "Orgao_EmissorRG", 3, 1);
    DBEdUF_RG = dp.campo<DBEdit>("LbUF_RG", QStringLiteral("UF"), "DBEdUF_RG", DsPess_Fisica, "UF_RG", 3, 2);
    DBEdNat_Cod_Municipio = dp.campo<DBEdit>("LbNaturalidade", QStringLiteral("Naturalidade"), "DBEdNat_Cod_Municipio",
                                             DsFunc_Ad, "Cod_Municipio", 3, 3);
    LbNome_Naturalidade = dp.controle<QLabel>("LbNome_Naturalidade", 3, 4);
    // "Pesquisar" over the name, in the row of the labels.
    const auto pesquisar = [&dp](const char* sNome, int iLinha, int iColuna) {
        QLabel* l = MakeLabel(dp.widget(), sNome, QStringLiteral("<a href=\"#\">Pesquisar</a>"));
        l->setCursor(Qt::PointingHandCursor);
        dp.grade()->addWidget(l, 2 * iLinha, iColuna);
        return l;
    };
    LbPesqNaturalidade = pesquisar("LbPesqNaturalidade", 3, 4);

    DBEdNro_CTPS = dp.campo<DBEdit>("LbNro_CTPS", QStringLiteral("Nº CTPS"), "DBEdNro_CTPS", DsPess_Fisica, "Nro_CTPS",
                                    4, 0);
    DBEdSerie_CTPS = dp.campo<DBEdit>("LbSerie_CTPS", QStringLiteral("Série"), "DBEdSerie_CTPS", DsPess_Fisica,
                                      "Serie_CTPS", 4, 1);
    DBEdUF_CTPS = dp.campo<DBEdit>("LbUF_CTPS", QStringLiteral("UF"), "DBEdUF_CTPS", DsPess_Fisica, "UF_CTPS", 4, 2);
    CmbTipo_Sanguineo = dp.campo<DBIndexComboBox>("LbTipo_Sanguineo", QStringLiteral("Tipo Sanguíneo"),
                                                  "CmbTipo_Sanguineo", DsFunc_Ad, "Tipo_Sanguineo", 4, 3);
    CmbTipo_Sanguineo->addItems(fItensTipoSanguineo());
    CmbRaca = dp.campo<DBIndexComboBox>("LbRaca", QStringLiteral("Raça"), "CmbRaca", DsFunc_Ad, "Raca", 4, 4);
    CmbRaca->addItems(fItensRaca());

    DBEdCep = dp.campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", ds, "Cep", 5, 0);
    DBEdTipo_End = dp.campo<DBEdit>("LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", ds, "Tipo_End", 5, 1);
    DBEdEndereco = dp.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", ds, "Endereco", 5, 2, 2);
    DBEdEnd_Nro = dp.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", ds, "End_Nro", 5, 4);
    LbPesquisarMapa = dp.link("LbPesquisarMapa", QStringLiteral("Pesquisar Mapa"), 5, 5);
    DBEdComplemento = dp.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento", ds,
                                       "Complemento", 6, 0);
    DBEdBairro = dp.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", ds, "Bairro", 6, 1);
    DBEdCod_Municipio = dp.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", ds,
                                         "Cod_Municipio", 6, 2);
    LbNome_Municipio = dp.controle<QLabel>("LbNome_Municipio", 6, 3);
    LbPesqMunicipio = pesquisar("LbPesqMunicipio", 6, 3);
    DBEdUF = dp.campo<DBEdit>("LbUF", QStringLiteral("UF"), "DBEdUF", ds, "UF", 6, 4);

    DBEdFone1 = dp.campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", ds, "Fone1", 7, 0);
    DBEdFone2 = dp.campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", ds, "Fone2", 7, 1);
    DBEdEmail = dp.campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", ds, "Email", 7, 2, 2);
    LbEnviar = dp.link("LbEnviar", QStringLiteral("Enviar"), 7, 4);
    DBEdSite = dp.campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", ds, "Site", 8, 2, 2);
    LbAbrir = dp.link("LbAbrir", QStringLiteral("Abrir"), 8, 4);

    CmbDeficiencia = dp.campo<DBIndexComboBox>("LbDeficiencia", QStringLiteral("Portador de Deficiência"),
                                               "CmbDeficiencia", DsFunc_Ad, "Deficiencia", 9, 0, 2);
    CmbDeficiencia->addItems(fItensDeficiencia());
    CmbEnq_Deficiencia = dp.campo<DBIndexComboBox>("LbEnq_Deficiencia", QStringLiteral("Enquadramento"),
                                                   "CmbEnq_Deficiencia", DsFunc_Ad, "Enq_Deficiencia", 9, 2);
    CmbEnq_Deficiencia->addItems(fItensEnqDeficiencia());
    CkbObito = dp.caixa("CkbObito", QStringLiteral("Óbito"), DsFunc_Ad, "Obito", 9, 3);
    DtpDta_Obito = dp.campo<DBDataPicker>("LbDta_Obito", QStringLiteral("Data Óbito"), "DtpDta_Obito", DsFunc_Ad,
                                          "Dta_Obito", 9, 4);

    CkbSem_Vinculo = dp.controle<QCheckBox>("CkbSem_Vinculo", 10, 0);
    CkbSem_Vinculo->setText(QStringLiteral("Sem Vínculo"));
    dp.rotulo("LbcodCateg", QStringLiteral("Categoria do Trabalhador"), 10, 1);
    EdcodCateg = dp.controle<QLineEdit>("EdcodCateg", 10, 1);
    LbCateg_Obrig = asterisco(dp.controle<QLabel>("LbCateg_Obrig", 10, 2));
    CkbNao_Cobrar = dp.controle<QCheckBox>("CkbNao_Cobrar", 10, 3);
    CkbNao_Cobrar->setText(QStringLiteral("Não Cobrar"));
    CkbPre_Cadastro = dp.controle<QCheckBox>("CkbPre_Cadastro", 10, 4);
    CkbPre_Cadastro->setText(QStringLiteral("Pré-Cadastro"));
    CkbindTreiCapProf = dp.caixa("CkbindTreiCapProf", QStringLiteral("Profissional Responsável por Treinamento e "
                                                                     "Capacitação"),
                                 DsPess_Fisica, "indTreiCapProf", 11, 0, 3);
    DBMemoObs = dp.campo<DBMemo>("LbObs", QStringLiteral("Observação Geral"), "DBMemoObs", DsFunc_Obs, "Obs", 12, 0, 6);
    DBMemoObs->setMaximumHeight(60);

    // The photo on the right of the personal data.
    ImageFoto = MakeLabel(dp.widget(), "ImageFoto", QString());
    ImageFoto->setFixedSize(kTamanhoFoto);
    ImageFoto->setFrameShape(QFrame::Box);
    ImageFoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageFoto->setCursor(Qt::PointingHandCursor);
    ImageFoto->setToolTip(QStringLiteral("Clique para capturar a foto do funcionário"));
    dp.grade()->addWidget(ImageFoto, 0, 6, 10, 1, Qt::AlignTop | Qt::AlignHCenter);
    pAoClicar(ImageFoto, [this] { ImageFotoClick(); });
    LbExFoto = MakeLabel(dp.widget(), "LbExFoto", QStringLiteral("<a href=\"#\">Excluir</a>"));
    LbExFoto->setCursor(Qt::PointingHandCursor);
    dp.grade()->addWidget(LbExFoto, 10, 6, Qt::AlignHCenter);
    connect(LbExFoto, &QLabel::linkActivated, this, [this] { Guard([this] { LbExFotoClick(); }); });

    // Phones, postal code, e-mail and site, the map of the address.
    Controles = new clients::ControlesPessoa(this);
    Controles->pLigaFones({DBEdFone1, DBEdFone2});
    Controles->pLigaCep(
        {DBEdCep, DBEdTipo_End, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, DBEdUF, LbNome_Municipio});
    Controles->pLigaEmail(DBEdEmail, LbEnviar);
    Controles->pLigaSite(DBEdSite, LbAbrir);
    connect(LbPesquisarMapa, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            pAbreMapa(this, LbNome_Municipio->text(), DBEdUF->text(), DBEdEndereco->text(), DBEdEnd_Nro->text(),
                      DBEdCep->text());
        });
    });
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, DBEdUF);
    pLigaCodigo(m_municipio);
    // The birthplace takes the code and name only.
    m_naturalidade = fCodigoMunicipio(DBEdNat_Cod_Municipio, LbNome_Naturalidade, LbPesqNaturalidade, nullptr);
    pLigaCodigo(m_naturalidade);
    connect(CmbPais, &QComboBox::activated, this, [this] { Guard([this] { pRegrasPais(); }); });
    connect(CkbindTreiCapProf, &QCheckBox::clicked, this, [this] { pAbaFormacao(); });

    connect(CkbSem_Vinculo, &QCheckBox::clicked, this, [this] { Guard([this] { CkbSem_VinculoClick(); }); });
    connect(CkbNao_Cobrar, &QCheckBox::clicked, this, [this] { Guard([this] { CkbNao_CobrarClick(); }); });
    // A change of the pre-registration is saved with the person.
    connect(CkbPre_Cadastro, &QCheckBox::clicked, this, [this] {
        Guard([this] {
            if (!Cadastro()->IsEditing())
                Cadastro()->Edit();
        });
    });
    connect(CkbObito, &QCheckBox::clicked, this, [this] { DtpDta_Obito->setEnabled(CkbObito->isChecked()); });
    connect(CmbDeficiencia, &QComboBox::currentIndexChanged, this,
            [this](int i) { CmbEnq_Deficiencia->setEnabled(i > 0); });
    connect(DtpDta_Nascimento, &QDateEdit::dateChanged, this, [this] { pMostraIdade(); });

    // The other tabs.
    TabShtLotacaoAtual = fAba("TabShtLotacaoAtual", QStringLiteral("Ocupação"));
    LbResumoOcupacao = MakeLabel(TabShtLotacaoAtual, "LbResumoOcupacao", QString());
    TabShtLotacaoAtual->layout()->addWidget(LbResumoOcupacao);

    TabShtAdmissoes = fAba("TabShtAdmissoes", QStringLiteral("Registros de Admissões"));
    CdsFunc_Admissoes = fDetalhe("CdsFunc_Admissoes", "DspFunc_Admissoes", "ID_Funcionario");
    CdsFunc_Admissoes->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    GridAdmissoes = MakeNamed<DBGrid>(TabShtAdmissoes, "GridAdmissoes");
    GridAdmissoes->setDataSource(new DataSource(CdsFunc_Admissoes, this));
    GridAdmissoes->SetReadOnly(true);
    TabShtAdmissoes->layout()->addWidget(GridAdmissoes);
    auto* botoes = new QHBoxLayout;
    BtnInFunc_Admissoes = MakeButton(TabShtAdmissoes, "BtnInFunc_Admissoes", QStringLiteral("&Incluir"));
    BtnEdFunc_Admissoes = MakeButton(TabShtAdmissoes, "BtnEdFunc_Admissoes", QStringLiteral("&Editar"));
    BtnExFunc_Admissoes = MakeButton(TabShtAdmissoes, "BtnExFunc_Admissoes", QStringLiteral("&Excluir"));
    for (QPushButton* b : {BtnInFunc_Admissoes, BtnEdFunc_Admissoes, BtnExFunc_Admissoes})
        botoes->addWidget(b);
    botoes->addStretch();
    static_cast<QVBoxLayout*>(TabShtAdmissoes->layout())->addLayout(botoes);
    connect(BtnInFunc_Admissoes, &QPushButton::clicked, this,
            [this] { Guard([this] { BtnInFunc_AdmissoesClick(); }); });
    connect(BtnExFunc_Admissoes, &QPushButton::clicked, this,
            [this] { Guard([this] { BtnExFunc_AdmissoesClick(); }); });
    connect(BtnEdFunc_Admissoes, &QPushButton::clicked, this, [this] { Guard([this] { BtnEdFunc_AdmissoesClick(); }); });
    connect(GridAdmissoes, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdFunc_Admissoes->isEnabled())
            Guard([this] { BtnEdFunc_AdmissoesClick(); });
    });

    TabShtAtendimentos = fAba("TabShtAtendimentos", QStringLiteral("Atendimentos"));
    pMontaAtendimentos();
    TabShtGuia_Enc = fAba("TabShtGuia_Enc", QStringLiteral("Guia de Encaminhamento"));
    pMontaGuias();
    TabShtCAT = fAba("TabShtCAT", QStringLiteral("CAT"));
    pAbaCAT(this, TabShtCAT);
    TabShtAfastamento = fAba("TabShtAfastamento", QStringLiteral("Afastamento"));
    new employees::AbaAfastamento(this, TabShtAfastamento);

    const clients::PaginaFormacao formacao = clients::fPaginaFormacao(
        PgcFuncionario, "TabShtFormacao", DsPess_Obs, CdsPess_Fisica,
        [this] {
            if (!CdsPess_Fisica->IsEditing())
                CdsPess_Fisica->Edit();
            return CdsPess_Fisica;
        },
        this);
    TabShtFormacao = formacao.Pagina;
    EdCod_CBO = formacao.EdCod_CBO;
    LbNom_Ocup = formacao.LbNom_Ocup;
    LbPesquisarCBO = formacao.LbPesquisarCBO;
    DBMemoformProf = formacao.DBMemoformProf;
    m_cbo = formacao.CBO;

    TabShtPront_Anexo = fAba("TabShtPront_Anexo", QStringLiteral("Prontuário Digitalizado"));
    delete TabShtPront_Anexo->layout(); // the list lays the page out
    ListaPront_Anexo = fListaProntuario(
        TabShtPront_Anexo, [] { return IDCliente(); }, [this] { return IDPessoa(); }, [this] { pSalvaAntes(); });
    // The list opens the first time its tab is shown.
    connect(PgcFuncionario, &QTabWidget::currentChanged, this, [this] {
        if (PgcFuncionario->currentWidget() == TabShtPront_Anexo && !ListaPront_Anexo->CdsDoctos_Anexo->Active())
            Guard([this] { ListaPront_Anexo->pAbre(); });
    });

    TabShtImpressoes = fAba("TabShtImpressoes", QStringLiteral("Impressões"));
    const auto impressao = [this](const char* nome, const QString& titulo, const QString& pacote, const QString& classe,
                                  bool comEmpresa) {
        QPushButton* b = MakeButton(TabShtImpressoes, nome, titulo);
        TabShtImpressoes->layout()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, pacote, classe, comEmpresa] {
            Guard([&] {
                pSalvaAntes();
                QString parametros;
                if (comEmpresa)
                    parametros = texto(DM1->CdsEmpConn, "ID_Empresa") + u';';
                parametros += QString::number(IDCliente()) + u';' + QString::number(IDPessoa()) + u';';
                pExecutaPacote(pacote, classe, QStringLiteral("QuickRep1"), parametros, 2, 0);
            });
        });
    };
    impressao("BtnFicha_Cadastral", QStringLiteral("Ficha Cadastral"), QStringLiteral("rpt_registration_sheet.bpl"),
              QStringLiteral("TQRFrm_FCadastral"), true);
    impressao("BtnEnv_Prontuario", QStringLiteral("Envelope Prontuário"), QStringLiteral("rpt_record_envelope.bpl"),
              QStringLiteral("TQRFrm_EnvProntuario"), false);
}

QWidget* TFrmCadFuncionarios::fAba(const char* sNome, const QString& sTitulo)
{
    auto* aba = new QWidget(PgcFuncionario);
    aba->setObjectName(QString::fromLatin1(sNome));
    new QVBoxLayout(aba);
    PgcFuncionario->addTab(aba, sTitulo);
    return aba;
}

// A tab whose child forms come with their own module: its buttons answer as
// the dispatcher does for a module whose form is not in this version.
void TFrmCadFuncionarios::pPadroesPess_Fisica(ClientDataSet* Cds)
{
    fCampoDe(Cds, "Cod_Pais")->SetAsInteger(105);
    for (const char* c : {"CategoriaCNH", "Sexo", "Est_Civil", "Mailing"})
        fCampoDe(Cds, c)->SetAsInteger(0);
    fCampoDe(Cds, "indTreiCapProf")->SetAsInteger(1);
    fCampoDe(Cds, "Foto")->SetAsInteger(1);
}

int TFrmCadFuncionarios::fStatusNovoVinculo() const
{
    return fStatusVinculo(CkbPre_Cadastro->isEnabled(), CkbPre_Cadastro->isChecked());
}

void TFrmCadFuncionarios::pCamposNovoVinculo(ClientDataSet* Cds)
{
    fCampoDe(Cds, "Vinculo")->SetAsInteger(CkbSem_Vinculo->isChecked() ? 1 : 0);
    fCampoDe(Cds, "Cobrar")->SetAsInteger(CkbNao_Cobrar->isChecked() ? 1 : 0);
    if (CkbSem_Vinculo->isChecked() && !EdcodCateg->text().trimmed().isEmpty())
        fCampoDe(Cds, "codCateg")->SetAsInteger(EdcodCateg->text().toInt());
}

void TFrmCadFuncionarios::pNovoRegistro()
{
    TFrmCadFuncionarioBase::pNovoRegistro();
    CkbPre_Cadastro->setChecked(true);
    CkbPre_Cadastro->setEnabled(true);
}

void TFrmCadFuncionarios::pVinculoMostrado()
{
    TFrmCadFuncionarioBase::pVinculoMostrado();
    if (CdsCli_Funcionario->IsEmpty())
        return;
    CkbSem_Vinculo->setChecked(fInteiroDe(CdsCli_Funcionario, "Vinculo") == 1);
    CkbNao_Cobrar->setChecked(fInteiroDe(CdsCli_Funcionario, "Cobrar") == 1);
    EdcodCateg->setText(texto(CdsCli_Funcionario, "codCateg"));
    const int status = fInteiroDe(CdsCli_Funcionario, "Status", 1);
    CkbPre_Cadastro->setChecked(status == 1);
    CkbPre_Cadastro->setEnabled(status != 0);
}

void TFrmCadFuncionarios::pRegistroMostrado()
{
    TFrmCadFuncionarioBase::pRegistroMostrado();
    ClientDataSet* ds = Cadastro();
    fCampoDe(ds, "Nro_Docto")->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    fCampoDe(ds, "CCM_NIT")->SetEditMask(QStringLiteral("999.99999.99-9;0; "));
    fCampoDe(ds, "CCM_NIT")->SetDisplayLabel(QStringLiteral("NIS (PIS/NIT/PASEP)"));
    fCampoDe(ds, "Nro_Docto")->SetDisplayLabel(QStringLiteral("Nº CPF"));
    fCampoDe(ds, "Cep")->SetEditMask(QStringLiteral("99999-999;0; "));
    Controles->pMascaraFones();
    pMostraCodigo(m_municipio);
    // A postal code brought by the pre-check fills the new person's address.
    const QString cep = fCampoDe(ds, "Cep")->AsString();
    Controles->pLembraCep(cep);
    if (Modo() == 0 && !cep.isEmpty())
        Controles->pPreencheEndereco(cep);
    pAbreDetalhe(CdsPess_Obs, {IDPessoa()}, [](ClientDataSet*) {});
    // The country list holds the person's country until it is dropped down.
    m_paisMostrado = fInteiroDe(CdsPess_Fisica, "Cod_Pais", -1);
    pRetornaDataSetServer(CdsPaises, QStringLiteral("SELECT Cod_Pais, Descricao AS Dsc_Pais FROM Paises"
                                                    " WHERE Cod_Pais = %1")
                                         .arg(m_paisMostrado));
    pRegrasPais();
    m_cbo->pMostra();
    pAbaFormacao();
    m_nisMostrado = fCampoDe(ds, "CCM_NIT")->AsString();
    m_liberado = false;
    pProtecao();
    pRegrasObrigatorios();
    DtpDta_Obito->setEnabled(CkbObito->isChecked());
    CmbEnq_Deficiencia->setEnabled(CmbDeficiencia->currentIndex() > 0);

    // Tabs by the marker and the user's rights.
    const bool direto = Marcador() < 2;
    const auto pode = [](qint16 menu, qint16 modulo, qint16 recurso) {
        return fPermissao(menu, modulo, recurso, recurso ? nivRecurso : nivModulo, opConsultar, false, false);
    };
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtAdmissoes), direto && pode(1, 160, 1));
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtAtendimentos), pode(4, 320, 0));
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtGuia_Enc), direto && pode(4, 321, 0));
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtCAT), direto && pode(4, 322, 0));
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtAfastamento), direto && pode(4, 323, 0));
    ListaPront_Anexo->CdsDoctos_Anexo->Close();
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtPront_Anexo),
                                  Modo() != 0 && fInteiroDe(DM1->CdsCfgConn, "ProntAnexo", 1) != 0);
    PgcFuncionario->setCurrentWidget(TabShtDadosPessoais);
    BtnInAtendimentos->setEnabled(Marcador() == 0);
    pAbreAdmissoes();
    pAbreAtendimentos();
    pAbreGuias();
    pResumo();
    pMostraFoto();
}

void TFrmCadFuncionarios::pRegrasObrigatorios()
{
    ClientDataSet* ds = Cadastro();
    const int cfg = fInteiroDe(DM1->CdsCfgConn, "NroCPF_Obrig", 1);
    const int eSocial =
        fExisteServer(QStringLiteral("SELECT eSocial FROM Cli_AD WHERE ID_Cliente = ") + QString::number(IDCliente()),
                      QStringLiteral("eSocial"), QString())
            .toInt();
    fCampoDe(ds, "Nro_Docto")->SetRequired(fCPFObrigatorio(Marcador(), cfg));
    const bool nis = fNISObrigatorio(Marcador(), cfg, eSocial, CkbSem_Vinculo->isChecked());
    fCampoDe(ds, "CCM_NIT")->SetRequired(nis);
    LbNIT_Obrig->setVisible(nis);
    EdcodCateg->setEnabled(CkbSem_Vinculo->isChecked());
    LbCateg_Obrig->setVisible(CkbSem_Vinculo->isChecked());
}

void TFrmCadFuncionarios::pProtecao()
{
    const clients::EstadoProtecao e = clients::fEstadoProtecao(Modo() == 1, m_liberado);
    for (const char* nome : kProtegidos)
        pHabDBEdit(findChild<DBEdit*>(QString::fromLatin1(nome)), !e.somenteLeitura);
    EdCod_Funcionario->setReadOnly(e.somenteLeitura);
    DtpDta_Nascimento->setEnabled(!e.somenteLeitura);
    LbLibera->setText(QStringLiteral("<a href=\"#\">") + e.textoLink + QStringLiteral("</a>"));
    LbLibera->setToolTip(e.dica);
    LbLibera->setEnabled(e.linkHabilitado);
}

void TFrmCadFuncionarios::LbLiberaClick()
{
    m_liberado = clients::fAlternaProtecao(m_liberado, fLiberacaoOutroUsuario);
    pProtecao();
}

void TFrmCadFuncionarios::CkbSem_VinculoClick()
{
    pMarcaVinculo("Vinculo", CkbSem_Vinculo);
}

void TFrmCadFuncionarios::CkbNao_CobrarClick()
{
    pMarcaVinculo("Cobrar", CkbNao_Cobrar);
}

// A box of the link row clicked while the link row belongs to this person:
// both rows go to edit and the column takes 1 ticked, 0 cleared.
void TFrmCadFuncionarios::pMarcaVinculo(const char* sCampo, const QCheckBox* Caixa)
{
    if (!CdsCli_Funcionario->IsEmpty()) {
        if (!Cadastro()->IsEditing())
            Cadastro()->Edit();
        if (!CdsCli_Funcionario->IsEditing())
            CdsCli_Funcionario->Edit();
        fCampoDe(CdsCli_Funcionario, sCampo)->SetAsInteger(Caixa->isChecked() ? 1 : 0);
    }
    pRegrasObrigatorios();
}

void TFrmCadFuncionarios::pAntesConfirmar()
{
    TFrmCadFuncionarioBase::pAntesConfirmar();
    // A saved employee whose own rows alone changed is checked as well.
    if (!Cadastro()->IsEditing() && Modo() == 1)
        pValidaFuncionario();
    // A country changed away from Brazil takes the birthplace with it.
    if (fLimpaNaturalidade(m_paisMostrado, fInteiroDe(CdsPess_Fisica, "Cod_Pais", -1))
        && !fCampoDe(CdsFunc_Ad, "Cod_Municipio")->IsNull()) {
        if (!CdsFunc_Ad->IsEditing())
            CdsFunc_Ad->Edit();
        fCampoDe(CdsFunc_Ad, "Cod_Municipio")->Clear();
        fCampoDe(CdsFunc_Ad, "Nat_UF")->Clear();
        CdsFunc_Ad->Post();
        LbNome_Naturalidade->clear();
    }
}

// The employee's checks in their order; a refusal shows the tab of the
// field concerned.
void TFrmCadFuncionarios::pValidaFuncionario()
{
    ClientDataSet* ds = Cadastro();
    DadosFuncionario d;
    d.temNascimento = !fCampoDe(CdsPess_Fisica, "Dta_Nascimento")->IsNull();
    d.semVinculo = CkbSem_Vinculo->isChecked();
    d.temCategoria = !EdcodCateg->text().trimmed().isEmpty();
    d.nroDoctoObrig = fCampoDe(ds, "NroDocto_Obrig")->AsInteger();
    d.cpf = fCampoDe(ds, "Nro_Docto")->AsString();
    d.nis = fCampoDe(ds, "CCM_NIT")->AsString();
    d.nisAlterado = d.nis != m_nisMostrado;
    d.idade = EdIdade->text();
    d.idadeAlterada = d.idade != IdadeMostrada();
    d.profissionalTreinamento = fInteiroDe(CdsPess_Fisica, "indTreiCapProf", 1) == 0;
    d.temCBO = !fCampoDe(CdsPess_Fisica, "ID_CBO")->IsNull();
    d.temFormacao = CdsPess_Obs->Active() && (CdsPess_Obs->IsEditing() || !CdsPess_Obs->IsEmpty())
                    && !fCampoDe(CdsPess_Obs, "formProf")->AsString().trimmed().isEmpty();
    const QString recusa = fValidaFuncionario(d);
    if (!recusa.isEmpty()) {
        DadosFuncionario semFormacao = d;
        semFormacao.profissionalTreinamento = false;
        if (!d.temNascimento) {
            PgcFuncionario->setCurrentWidget(TabShtDadosPessoais);
            DtpDta_Nascimento->setFocus();
        } else if (fValidaFuncionario(semFormacao).isEmpty()) {
            // The training professional's CBO or background: their tab.
            PgcFuncionario->setCurrentWidget(TabShtFormacao);
            if (d.temCBO)
                DBMemoformProf->setFocus();
            else
                EdCod_CBO->setFocus();
        }
        MsgBoxAbort(recusa);
    }
}

void TFrmCadFuncionarios::pValidaRegistro()
{
    pValidaFuncionario();
    ClientDataSet* ds = Cadastro();
    const bool semVinculo = CkbSem_Vinculo->isChecked();
    const bool temCategoria = !EdcodCateg->text().trimmed().isEmpty();
    const QString cpf = fCampoDe(ds, "Nro_Docto")->AsString();
    if (Modo() != 0 && cpf != CPFMostrado()) {
        m_doctoAntigo = clients::pMudancaDocumento(
            ds, CPFMostrado(), [](const QString& n, int tipo) { return int(fDocumentoDuplicado(n, qint16(tipo))); });
    }
    TFrmCadFuncionarioBase::pValidaRegistro();
    ClientDataSet* v = CdsCli_Funcionario;
    if (Modo() == 1 && !v->IsEmpty()) {
        v->Edit();
        fCampoDe(v, "Vinculo")->SetAsInteger(semVinculo ? 1 : 0);
        if (semVinculo && temCategoria)
            fCampoDe(v, "codCateg")->SetAsInteger(EdcodCateg->text().toInt());
        else
            fCampoDe(v, "codCateg")->Clear();
        // The pre-registration cleared: the employee is confirmed for good.
        if (CkbPre_Cadastro->isEnabled() && !CkbPre_Cadastro->isChecked())
            fCampoDe(v, "Status")->SetAsInteger(0);
        v->Post();
    }
}

void TFrmCadFuncionarios::pRegistroSalvo()
{
    TFrmCadFuncionarioBase::pRegistroSalvo();
    m_nisMostrado = fCampoDe(Cadastro(), "CCM_NIT")->AsString();
    m_paisMostrado = fInteiroDe(CdsPess_Fisica, "Cod_Pais", -1);
    pProtecao();
    pAbreAdmissoes();
    pResumo();
}

// A list is read only when its tab is shown: a tab hidden for the user's
// rights opens nothing he may not read.
bool TFrmCadFuncionarios::fAbaMostrada(QWidget* Aba) const
{
    return PgcFuncionario->isTabVisible(PgcFuncionario->indexOf(Aba));
}

// Read again after a save, the list stays on the admission it showed: a
// button that saved first goes on with that admission.
void TFrmCadFuncionarios::pAbreAdmissoes()
{
    ClientDataSet* a = CdsFunc_Admissoes;
    const QVariant atual = a->Active() && !a->IsEmpty() ? fValorCampo(a, "ID_Admissao") : QVariant();
    a->Close();
    if (!fAbaMostrada(TabShtAdmissoes)) {
        pHabAdmissoes();
        return;
    }
    if (a->params().isEmpty())
        a->FetchParams();
    const bool pessoa = IDPessoa() > 0;
    a->params()[0].value = pessoa ? IDCliente() : -1;
    a->params()[1].value = pessoa ? IDPessoa() : -1;
    a->Open();
    if (!atual.isNull())
        a->Locate(QStringLiteral("ID_Admissao"), atual);
    GridAdmissoes->SetColumns({QStringLiteral("Dta_Admissao"), QStringLiteral("Matricula"),
                               QStringLiteral("Dta_Demissao"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")},
                              {QStringLiteral("Data Admissão"), QStringLiteral("Nº da Matrícula"),
                               QStringLiteral("Data Demissão"), QStringLiteral("Cadastro"), QStringLiteral("Hora")});
    pHabAdmissoes();
}

void TFrmCadFuncionarios::pHabAdmissoes()
{
    const bool linhas = CdsFunc_Admissoes->Active() && !CdsFunc_Admissoes->IsEmpty();
    BtnEdFunc_Admissoes->setEnabled(linhas && BtnInFunc_Admissoes->isEnabled());
    BtnExFunc_Admissoes->setEnabled(linhas && BtnInFunc_Admissoes->isEnabled());
}

void TFrmCadFuncionarios::BtnInFunc_AdmissoesClick()
{
    pSalvaAntes();
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    fPermissao(1, 160, 1, nivRecurso, opIncluir, true, true);
    fExisteServer(QStringLiteral("SELECT ID_Admissao FROM Func_Admissoes WHERE ID_Cliente = ")
                      + QString::number(IDCliente()) + QStringLiteral(" AND ID_Funcionario = ")
                      + QString::number(IDPessoa()) + QStringLiteral(" AND Status = 0"),
                  QStringLiteral("ID_Admissao"), QStringLiteral("Existe um registro de admissão em aberto."));
    CdsFunc_Admissoes->Append();
    fCampoDe(CdsFunc_Admissoes, "ID_Cliente")->SetAsInteger(IDCliente());
    pMostraAdmissao();
}

void TFrmCadFuncionarios::BtnEdFunc_AdmissoesClick()
{
    pSalvaAntes();
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    fPermissao(1, 160, 1, nivRecurso, opAlterar, true, true);
    pMostraAdmissao();
}

// The admission record on the list's current row; afterwards the list's
// buttons and the occupation summary follow what it changed.
void TFrmCadFuncionarios::pMostraAdmissao()
{
    const auto depois = qScopeGuard([this] {
        Guard([this] {
            pHabAdmissoes();
            pAtualizaOcupacao();
        });
    });
    TFrmCadFunc_Admissoes admissao(this);
    admissao.DsFunc_Admissoes->SetDataSet(CdsFunc_Admissoes);
    admissao.NITObrigatorio = LbNIT_Obrig;
    admissao.PreCadastro = CkbPre_Cadastro;
    admissao.AbaOcupacao = TabShtLotacaoAtual;
    ShowModal(&admissao);
}

void TFrmCadFuncionarios::BtnExFunc_AdmissoesClick()
{
    pSalvaAntes();
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    fPermissao(1, 160, 1, nivRecurso, opExcluir, true, true);
    if (CdsFunc_Admissoes->IsEmpty()
        || !Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    CdsFunc_Admissoes->Delete();
    try {
        CdsFunc_Admissoes->ApplyUpdates(0);
    } catch (...) {
        CdsFunc_Admissoes->CancelUpdates();
        throw;
    }
    pHabAdmissoes();
}

// --- Attendances ------------------------------------------------------------------------------------------------

// A tab's read-only list of a dataset with its "&Incluir", "&Editar" and
// "&Excluir" below ("Grid" + sNome, "BtnIn" + sNome, ...).
void TFrmCadFuncionarios::pMontaListaAba(QWidget* Aba, ClientDataSet* Cds, const char* sNome, DBGrid*& Grid,
                                         QPushButton*& BtnIn, QPushButton*& BtnEd, QPushButton*& BtnEx)
{
    const QByteArray nome(sNome);
    Grid = MakeNamed<DBGrid>(Aba, ("Grid" + nome).constData());
    Grid->setDataSource(new DataSource(Cds, this));
    Grid->SetReadOnly(true);
    Aba->layout()->addWidget(Grid);
    auto* botoes = new QHBoxLayout;
    BtnIn = MakeButton(Aba, ("BtnIn" + nome).constData(), QStringLiteral("&Incluir"));
    BtnEd = MakeButton(Aba, ("BtnEd" + nome).constData(), QStringLiteral("&Editar"));
    BtnEx = MakeButton(Aba, ("BtnEx" + nome).constData(), QStringLiteral("&Excluir"));
    for (QPushButton* b : {BtnIn, BtnEd, BtnEx})
        botoes->addWidget(b);
    botoes->addStretch();
    static_cast<QVBoxLayout*>(Aba->layout())->addLayout(botoes);
}

void TFrmCadFuncionarios::pMontaAtendimentos()
{
    pMontaListaAba(TabShtAtendimentos, DM1->CdsAtendimentos, "Atendimentos", GridAtendimentos, BtnInAtendimentos,
                   BtnEdAtendimentos, BtnExAtendimentos);
    ConnectGuarded(BtnInAtendimentos, &QPushButton::clicked, this, [this] { BtnInAtendimentosClick(); });
    ConnectGuarded(BtnEdAtendimentos, &QPushButton::clicked, this, [this] { pMostraAtendimento(); });
    ConnectGuarded(BtnExAtendimentos, &QPushButton::clicked, this, [this] { BtnExAtendimentosClick(); });
    connect(GridAtendimentos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdAtendimentos->isEnabled())
            Guard([this] { pMostraAtendimento(); });
    });
}

void TFrmCadFuncionarios::pAbreAtendimentos()
{
    ClientDataSet* a = DM1->CdsAtendimentos;
    a->Close();
    if (!fAbaMostrada(TabShtAtendimentos)) {
        pHabAtendimentos();
        return;
    }
    if (a->params().isEmpty())
        a->FetchParams();
    const bool pessoa = IDPessoa() > 0;
    a->params()[0].value = pessoa ? IDCliente() : -1;
    a->params()[1].value = pessoa ? IDPessoa() : -1;
    a->Open();
    // The kind's text by the kind itself: the list's rows come as the table
    // has them, with no calculated column, and a row just opened shows its
    // kind at once.
    QStringList tipos;
    for (int tipo = 2; tipo <= 8; ++tipo)
        tipos << fTipoExameCalcAtendimento(tipo);
    GridAtendimentos->SetColumns({QStringLiteral("ID_Atendimento"), QStringLiteral("Tipo_Exame"),
                                  QStringLiteral("Dta_Atestado"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")},
                                 {QStringLiteral("Número"), QStringLiteral("Tipo"), QStringLiteral("Data Atestado"),
                                  QStringLiteral("Cadastro"), QStringLiteral("Hora")});
    GridAtendimentos->SetColumnPickList(QStringLiteral("Tipo_Exame"), tipos, 2);
    pHabAtendimentos();
}

void TFrmCadFuncionarios::pHabAtendimentos()
{
    const bool linhas = DM1->CdsAtendimentos->Active() && !DM1->CdsAtendimentos->IsEmpty();
    BtnEdAtendimentos->setEnabled(linhas);
    BtnExAtendimentos->setEnabled(linhas && BtnInAtendimentos->isEnabled());
}

void TFrmCadFuncionarios::BtnInAtendimentosClick()
{
    pSalvaAntes();
    {
        TFrmNovoAtend novo(this);
        SetTag(novo.LbCliente, IDCliente());
        SetHint(novo.LbCliente, NomeCliente());
        SetTag(novo.LbAtendimento, 0);
        if (ShowModal(&novo) != 1) {
            pHabAtendimentos();
            return;
        }
    }
    const QVariant id = fValorCampo(DM1->CdsAtendimentos, "ID_Atendimento");
    pMostraAtendimento();
    // The server registered the new row (date, time): the list reads it back.
    pAbreAtendimentos();
    DM1->CdsAtendimentos->Locate(QStringLiteral("ID_Atendimento"), id);
}

// The attendance record on the list's current row, with the header the
// employee record knows.
void TFrmCadFuncionarios::pMostraAtendimento()
{
    const auto depois = qScopeGuard([this] { Guard([this] { pHabAtendimentos(); }); });
    TFrmAtendimentos atend(this);
    atend.EdID_Empresa->setText(QString::number(IDCliente()));
    atend.EdNome_Empresa->setText(NomeCliente());
    atend.EdNome_Funcionario->setText(fCampoDe(Cadastro(), "Nome")->AsString());
    atend.EdID_Funcionario->setText(QString::number(IDPessoa()));
    atend.EdDta_Nascimento->setText(DtpDta_Nascimento->Vazio() ? QString()
                                                               : DtpDta_Nascimento->date().toString(QStringLiteral("dd/MM/yyyy")));
    atend.EdSexo->setText(CmbSexo->currentText());
    atend.EdTipo_Sanguineo->setText(CmbTipo_Sanguineo->currentText());
    atend.EdDta_Admissao->setText(dataTexto(dataDe(CdsCli_Funcionario, "Dta_Admissao")));
    // The photo only when the employee has one (not the placeholder).
    if (LbExFoto->isEnabled())
        atend.ImageFoto->setPixmap(ImageFoto->pixmap());
    ShowModal(&atend);
}

void TFrmCadFuncionarios::BtnExAtendimentosClick()
{
    pSalvaAntes();
    ClientDataSet* a = DM1->CdsAtendimentos;
    if (a->IsEmpty())
        return;
    if (fInteiroCampo(a, "Status", 0) != 0)
        MsgBoxAbort(QStringLiteral("Não é possível realizar esta operação. Este atendimento já foi concluído."));
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    const QString id = QString::number(fInteiroCampo(a, "ID_Atendimento", 0));
    a->Delete();
    mainWindowState().CpgModulos.Hint = QStringLiteral("E") + id + u';';
    const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
    try {
        if (a->ApplyUpdates(0) > 0)
            Abort();
    } catch (...) {
        // A refused delete shows the attendance again.
        a->CancelUpdates();
        throw;
    }
    pHabAtendimentos();
}

// --- Referral slips ---------------------------------------------------------------------------------------------

void TFrmCadFuncionarios::pMontaGuias()
{
    pMontaListaAba(TabShtGuia_Enc, DM1->CdsGuia_Enc, "Guia_Enc", GridGuia_Enc, BtnInGuia_Enc, BtnEdGuia_Enc,
                   BtnExGuia_Enc);
    GridGuia_Enc->SetMultiSelect(true);
    pCtrlASelecionaTodos(GridGuia_Enc);
    const auto depois = [this](auto f) {
        return [this, f] {
            const auto fim = qScopeGuard([this] { Guard([this] { pHabGuias(); }); });
            (this->*f)();
        };
    };
    ConnectGuarded(BtnInGuia_Enc, &QPushButton::clicked, this, depois(&TFrmCadFuncionarios::BtnInGuia_EncClick));
    ConnectGuarded(BtnEdGuia_Enc, &QPushButton::clicked, this, depois(&TFrmCadFuncionarios::pMostraGuia));
    ConnectGuarded(BtnExGuia_Enc, &QPushButton::clicked, this, depois(&TFrmCadFuncionarios::BtnExGuia_EncClick));
    connect(GridGuia_Enc, &DBGrid::dblClicked, this, [this] {
        if (BtnEdGuia_Enc->isEnabled())
            Guard([this] { pMostraGuia(); });
    });
}

void TFrmCadFuncionarios::pAbreGuias()
{
    ClientDataSet* g = DM1->CdsGuia_Enc;
    g->Close();
    if (!fAbaMostrada(TabShtGuia_Enc)) {
        pHabGuias();
        return;
    }
    if (g->params().isEmpty())
        g->FetchParams();
    const bool pessoa = IDPessoa() > 0;
    g->params()[0].value = pessoa ? IDCliente() : -1;
    g->params()[1].value = pessoa ? IDPessoa() : -1;
    g->Open();
    QStringList tipos = clinic::fItensTipoExameGuia();
    GridGuia_Enc->SetColumns({QStringLiteral("ID_GuiaEnc"), QStringLiteral("Tipo_Exame"), QStringLiteral("Dta_Cad"),
                              QStringLiteral("Status"), QStringLiteral("Dta_Conclusao"), QStringLiteral("ID_Atendimento")},
                             {QStringLiteral("Número"), QStringLiteral("Solicitado para"), QStringLiteral("Cadastro"),
                              QStringLiteral("Situação"), QStringLiteral("Conclusão"), QStringLiteral("Atendimento")});
    GridGuia_Enc->SetColumnPickList(QStringLiteral("Tipo_Exame"), tipos, 2);
    GridGuia_Enc->SetColumnPickList(QStringLiteral("Status"), clinic::fItensStatusGuia());
    pHabGuias();
}

void TFrmCadFuncionarios::pHabGuias()
{
    const bool linhas = DM1->CdsGuia_Enc->Active() && !DM1->CdsGuia_Enc->IsEmpty();
    BtnEdGuia_Enc->setEnabled(linhas);
    BtnExGuia_Enc->setEnabled(linhas);
}

void TFrmCadFuncionarios::BtnInGuia_EncClick()
{
    pSalvaAntes();
    {
        TFrmNovaGuiaEnc nova(this);
        SetTag(nova.LbCliente, IDCliente());
        SetHint(nova.LbCliente, NomeCliente());
        SetTag(nova.LbFuncionario, IDPessoa());
        if (ShowModal(&nova) != mrOk)
            return;
    }
    pEditaGuia(true);
}

// The slip editor on the list's current row, with the names the employee
// record knows (the editor looks the places up itself).
void TFrmCadFuncionarios::pMostraGuia()
{
    pEditaGuia(false);
}

void TFrmCadFuncionarios::pEditaGuia(bool bNova)
{
    if (!DM1->CdsGuia_Enc->Active() || DM1->CdsGuia_Enc->IsEmpty())
        return;
    TFrmGuia_Enc guia(this);
    if (bNova)
        guia.pMarcaNova();
    guia.EdNome_Empresa->setText(NomeCliente());
    guia.EdNome_Funcionario->setText(fCampoDe(Cadastro(), "Nome")->AsString());
    ShowModal(&guia);
}

void TFrmCadFuncionarios::BtnExGuia_EncClick()
{
    if (!DM1->CdsGuia_Enc->Active() || DM1->CdsGuia_Enc->IsEmpty())
        return;
    pExcluiSelecionados(DM1->CdsGuia_Enc, GridGuia_Enc, true);
}

QString TFrmCadFuncionarios::fResumoOcupacao(const ClientDataSet* Vinculo) const
{
    const ClientDataSet* v = Vinculo ? Vinculo : CdsCli_Funcionario;
    if (!v->Active() || v->IsEmpty())
        return QString();
    QString estab = texto(v, "Nome_Estab");
    estab = estab.isEmpty() ? NomeCliente() + QStringLiteral(" (") + QString::number(IDCliente()) + u')'
                            : estab + QStringLiteral(" (") + texto(v, "Cod_Estab") + u')';
    QStringList linhas{
        QStringLiteral("Matrícula: ") + texto(v, "Matricula"),
        QStringLiteral("Estabelecimento: ") + estab,
        QStringLiteral("Admissão: ") + dataTexto(dataDe(v, "Dta_Admissao")),
        QStringLiteral("Demissão: ") + dataTexto(dataDe(v, "Dta_Demissao")),
        QStringLiteral("Situação na Folha: ") + fSituacaoFolha(fInteiroDe(v, "SituacaoFolha"), dataDe(v, "dtDesligFolha")),
        QStringLiteral("Estabilidade: ") + fSimNao(fInteiroDe(v, "Estabilidade", 1)),
        QStringLiteral("CIPA: ") + fMembroCIPA(fInteiroDe(v, "MembroCIPA")),
        QStringLiteral("Afastado: ") + fAfastadoTexto(fInteiroDe(v, "Afastado", 1), dataDe(v, "dtIniAfast")),
    };
    return linhas.join(u'\n');
}

void TFrmCadFuncionarios::pResumo()
{
    LbResumoOcupacao->setText(fResumoOcupacao());
}

void TFrmCadFuncionarios::pAtualizaOcupacao()
{
    if (Tag(TabShtLotacaoAtual) != 1)
        return;
    SetTag(TabShtLotacaoAtual, 0);
    if (IDPessoa() <= 0)
        return;
    ClientDataSet detalhe;
    pExecFuncionario(&detalhe, IDCliente(), IDPessoa(), 1);
    ClientDataSet* v = CdsCli_Funcionario;
    if (v->Active() && !v->IsEditing() && v->ChangeCount() == 0)
        pAbreVinculo();
    LbResumoOcupacao->setText(fResumoOcupacao(&detalhe));
}

// Brazil opens the birthplace and names the RG group; another country
// locks the birthplace and names the foreigner's registration.
void TFrmCadFuncionarios::pRegrasPais()
{
    const int pais = fInteiroDe(CdsPess_Fisica, "Cod_Pais", -1);
    LbGrupoRG->setText(fRotuloGrupoRG(pais));
    const bool aberta = fNaturalidadeAberta(pais);
    pHabDBEdit(DBEdNat_Cod_Municipio, aberta);
    LbPesqNaturalidade->setEnabled(aberta);
    if (aberta)
        pMostraCodigo(m_naturalidade);
}

void TFrmCadFuncionarios::pAbaFormacao()
{
    PgcFuncionario->setTabVisible(PgcFuncionario->indexOf(TabShtFormacao),
                                  fInteiroDe(CdsPess_Fisica, "indTreiCapProf", 1) == 0);
}

// The stored photo of an existing employee, else the placeholder.
void TFrmCadFuncionarios::pMostraFoto()
{
    bool foto = false;
    if (Modo() == 1 && IDPessoa() > 0 && fInteiroDe(CdsPess_Fisica, "Foto", 1) == 0)
        foto = fDownLoadJpgServer(fPastaFotoFuncionario(IDPessoa()), kArquivoFoto, ImageFoto) == DownloadJpg::Ok;
    if (!foto)
        LoadJPGImage(QStringLiteral("JPGWEBCAM"), ImageFoto);
    LbExFoto->setEnabled(foto);
}

void TFrmCadFuncionarios::pFlagFoto(int iValor)
{
    if (!CdsPess_Fisica->IsEditing())
        CdsPess_Fisica->Edit();
    fCampoDe(CdsPess_Fisica, "Foto")->SetAsInteger(iValor);
    CdsPess_Fisica->Post();
    try {
        pAplicaJuntos({CdsPess_Fisica});
    } catch (...) {
        CdsPess_Fisica->CancelUpdates();
        throw;
    }
}

void TFrmCadFuncionarios::ImageFotoClick()
{
    // The photo's folder is named by the person's id: a new person is saved
    // first (No leaves the form as it is).
    pSalvaAntes();
    if (IDPessoa() <= 0)
        Abort();
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    TFrmWebCam webcam(this);
    webcam.Pasta = fPastaFotoFuncionario(IDPessoa());
    webcam.OnFotoSalva = [this](const QPixmap& foto) { pFotoSalva(foto); };
    ShowModal(&webcam);
}

// The capture form stored the photo: the flag follows, the picture shows it.
void TFrmCadFuncionarios::pFotoSalva(const QPixmap& Foto)
{
    pFlagFoto(0);
    ImageFoto->setPixmap(Foto);
    LbExFoto->setEnabled(true);
}

void TFrmCadFuncionarios::LbExFotoClick()
{
    pSalvaAntes();
    if (IDPessoa() <= 0 || fInteiroDe(CdsPess_Fisica, "Foto", 1) != 0)
        return;
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) a foto?")))
        return;
    // Not deleted: the photo stays shown and flagged as stored.
    if (!fExcDelFileServer(fPastaFotoFuncionario(IDPessoa()), kArquivoFoto))
        MsgBoxAbort(QStringLiteral("Não foi possível excluir a foto do funcionário no servidor. A foto continua"
                                   " gravada; tente excluí-la novamente."));
    pFlagFoto(1);
    LoadJPGImage(QStringLiteral("JPGWEBCAM"), ImageFoto);
    LbExFoto->setEnabled(false);
}

void TFrmCadFuncionarios::FormClose()
{
    SetTag(TabShtLotacaoAtual, 0);
    CdsFunc_Admissoes->Close();
    ListaPront_Anexo->CdsDoctos_Anexo->Close();
    DM1->CdsAtendimentos->Close();
    for (const char* c : {"Cep"})
        fCampoDe(Cadastro(), c)->SetEditMask(QString());
    Controles->pLimpaMascaraFones();
    CdsPaises->Close();
    TFrmCadFuncionarioBase::FormClose();
}

} // namespace vemo

#include "moc_UCadFuncionarios.cpp"
