#include "UCadFuncionarios.h"

#include "UCadFuncionarios_CAT.h"
#include "UAbaAfastamento.h"

#include "UFuncionarioRegras.h"

#include "clients/UPessoaRegras.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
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
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome"), "DBEdNome", "Nome", 0, 1, 3);
    Rotulo("LbCod_Funcionario", QStringLiteral("Código Funcionário"), 0, 4);
    GradeDados->addWidget(EdCod_Funcionario, 1, 4);
    LbLibera = Controle<QLabel>("LbLibera", 0, 5);
    LbLibera->setCursor(Qt::PointingHandCursor);
    connect(LbLibera, &QLabel::linkActivated, this, [this] { Guard([this] { LbLiberaClick(); }); });

    DBEdFantasia = Campo<DBEdit>("LbFantasia", QStringLiteral("Como Gostaria de ser Chamado"), "DBEdFantasia",
                                 "Fantasia", 1, 0, 2);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Nº CPF"), "DBEdNro_Docto", "Nro_Docto", 1, 2);
    DBEdCCM_NIT = Campo<DBEdit>("LbCCM_NIT", QStringLiteral("NIS (PIS/NIT/PASEP)"), "DBEdCCM_NIT", "CCM_NIT", 1, 3);
    LbNIT_Obrig = asterisco(Controle<QLabel>("LbNIT_Obrig", 1, 4));
    DtpDta_Nascimento = CampoDe<DBDataPicker>(DsPess_Fisica, "LbDta_Nascimento", QStringLiteral("Data Nascimento"),
                                              "DtpDta_Nascimento", "Dta_Nascimento", 1, 5);
    Rotulo("LbIdade", QStringLiteral("Idade"), 2, 5);
    GradeDados->addWidget(EdIdade, 5, 5);

    CmbSexo = CampoDe<DBIndexComboBox>(DsPess_Fisica, "LbSexo", QStringLiteral("Sexo"), "CmbSexo", "Sexo", 2, 0);
    CmbSexo->addItems(fItensSexo());
    CmbEst_Civil = CampoDe<DBIndexComboBox>(DsPess_Fisica, "LbEst_Civil", QStringLiteral("Estado Civil"),
                                            "CmbEst_Civil", "Est_Civil", 2, 1);
    CmbEst_Civil->addItems(fItensEstCivil());
    DBEdIE_RG = Campo<DBEdit>("LbIE_RG", QStringLiteral("Nº do RG"), "DBEdIE_RG", "IE_RG", 2, 2);
    DBEdOrgao_EmissorRG = CampoDe<DBEdit>(DsPess_Fisica, "LbOrgao_EmissorRG", QStringLiteral("Órgão Emissor"),
                                          "DBEdOrgao_EmissorRG", "Orgao_EmissorRG", 2, 3);
    DBEdUF_RG = CampoDe<DBEdit>(DsPess_Fisica, "LbUF_RG", QStringLiteral("UF"), "DBEdUF_RG", "UF_RG", 2, 4);

    DBEdNro_CTPS =
        CampoDe<DBEdit>(DsPess_Fisica, "LbNro_CTPS", QStringLiteral("Nº CTPS"), "DBEdNro_CTPS", "Nro_CTPS", 3, 0);
    DBEdSerie_CTPS =
        CampoDe<DBEdit>(DsPess_Fisica, "LbSerie_CTPS", QStringLiteral("Série"), "DBEdSerie_CTPS", "Serie_CTPS", 3, 1);
    DBEdUF_CTPS = CampoDe<DBEdit>(DsPess_Fisica, "LbUF_CTPS", QStringLiteral("UF"), "DBEdUF_CTPS", "UF_CTPS", 3, 2);
    CmbTipo_Sanguineo = CampoDe<DBIndexComboBox>(DsFunc_Ad, "LbTipo_Sanguineo", QStringLiteral("Tipo Sanguíneo"),
                                                 "CmbTipo_Sanguineo", "Tipo_Sanguineo", 3, 3);
    CmbTipo_Sanguineo->addItems(fItensTipoSanguineo());
    CmbRaca = CampoDe<DBIndexComboBox>(DsFunc_Ad, "LbRaca", QStringLiteral("Raça"), "CmbRaca", "Raca", 3, 4);
    CmbRaca->addItems(fItensRaca());

    DBEdCep = Campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", "Cep", 4, 0);
    DBEdTipo_End = Campo<DBEdit>("LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", "Tipo_End", 4, 1);
    DBEdEndereco = Campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", "Endereco", 4, 2, 2);
    DBEdEnd_Nro = Campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", "End_Nro", 4, 4);
    DBEdBairro = Campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", "Bairro", 5, 0);
    DBEdCod_Municipio =
        Campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", "Cod_Municipio", 5, 1);
    DBEdUF = Campo<DBEdit>("LbUF", QStringLiteral("UF"), "DBEdUF", "UF", 5, 2);
    DBEdFone1 = Campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", "Fone1", 5, 3);
    DBEdFone2 = Campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", "Fone2", 5, 4);
    DBEdEmail = Campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", "Email", 5, 5);

    CmbDeficiencia = CampoDe<DBIndexComboBox>(DsFunc_Ad, "LbDeficiencia", QStringLiteral("Portador de Deficiência"),
                                              "CmbDeficiencia", "Deficiencia", 6, 0, 2);
    CmbDeficiencia->addItems(fItensDeficiencia());
    CmbEnq_Deficiencia = CampoDe<DBIndexComboBox>(DsFunc_Ad, "LbEnq_Deficiencia", QStringLiteral("Enquadramento"),
                                                  "CmbEnq_Deficiencia", "Enq_Deficiencia", 6, 2);
    CmbEnq_Deficiencia->addItems(fItensEnqDeficiencia());
    CkbObito = Controle<DBCheckBox>("CkbObito", 6, 3);
    CkbObito->setText(QStringLiteral("Óbito"));
    CkbObito->setDataSource(DsFunc_Ad);
    CkbObito->setDataField(QStringLiteral("Obito"));
    DtpDta_Obito = CampoDe<DBDataPicker>(DsFunc_Ad, "LbDta_Obito", QStringLiteral("Data Óbito"), "DtpDta_Obito",
                                         "Dta_Obito", 6, 4);

    CkbSem_Vinculo = Controle<QCheckBox>("CkbSem_Vinculo", 7, 0);
    CkbSem_Vinculo->setText(QStringLiteral("Sem Vínculo"));
    Rotulo("LbcodCateg", QStringLiteral("Categoria do Trabalhador"), 7, 1);
    EdcodCateg = Controle<QLineEdit>("EdcodCateg", 7, 1);
    LbCateg_Obrig = asterisco(Controle<QLabel>("LbCateg_Obrig", 7, 2));
    CkbNao_Cobrar = Controle<QCheckBox>("CkbNao_Cobrar", 7, 3);
    CkbNao_Cobrar->setText(QStringLiteral("Não Cobrar"));
    CkbPre_Cadastro = Controle<QCheckBox>("CkbPre_Cadastro", 7, 4);
    CkbPre_Cadastro->setText(QStringLiteral("Pré-Cadastro"));
    DBMemoObs = CampoDe<DBMemo>(DsFunc_Obs, "LbObs", QStringLiteral("Observação Geral"), "DBMemoObs", "Obs", 8, 0, 6);
    DBMemoObs->setMaximumHeight(60);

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

    // The lower tabs.
    PgcFuncionario = Controle<QTabWidget>("PgcFuncionario", 9, 0, 6);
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
    connect(BtnEdFunc_Admissoes, &QPushButton::clicked, this, [this] {
        Guard([this] {
            pSalvaAntes();
            fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
            fPermissao(1, 160, 1, nivRecurso, opAlterar, true, true);
            MsgBox(QStringLiteral("A tela \"Registros de Admissões\" ainda não está disponível nesta versão."));
        });
    });

    TabShtAtendimentos = fAba("TabShtAtendimentos", QStringLiteral("Atendimentos"));
    pAbaIndisponivel(TabShtAtendimentos, 320);
    TabShtGuia_Enc = fAba("TabShtGuia_Enc", QStringLiteral("Guia de Encaminhamento"));
    pAbaIndisponivel(TabShtGuia_Enc, 321);
    TabShtCAT = fAba("TabShtCAT", QStringLiteral("CAT"));
    pAbaCAT(this, TabShtCAT);
    TabShtAfastamento = fAba("TabShtAfastamento", QStringLiteral("Afastamento"));
    new employees::AbaAfastamento(this, TabShtAfastamento);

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
void TFrmCadFuncionarios::pAbaIndisponivel(QWidget* Aba, qint16 iModulo)
{
    auto* botoes = new QHBoxLayout;
    const QString base = Aba->objectName().mid(6);
    const struct {
        const char* prefixo;
        const char* titulo;
    } acoes[] = {{"BtnIn", "&Incluir"}, {"BtnEd", "&Editar"}, {"BtnEx", "&Excluir"}};
    for (const auto& a : acoes) {
        auto* b = new QPushButton(QString::fromUtf8(a.titulo), Aba);
        b->setObjectName(QString::fromLatin1(a.prefixo) + base);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, iModulo] {
            Guard([this, iModulo] {
                pSalvaAntes();
                MsgBox(fMsgModuloIndisponivel(iModulo));
            });
        });
    }
    botoes->addStretch();
    static_cast<QVBoxLayout*>(Aba->layout())->addLayout(botoes);
    static_cast<QVBoxLayout*>(Aba->layout())->addStretch();
}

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
    if (auto* incluir = TabShtAtendimentos->findChild<QPushButton*>(QStringLiteral("BtnInAtendimentos")))
        incluir->setEnabled(Marcador() == 0);
    pAbreAdmissoes();
    pResumo();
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
    m_liberado = clients::fAlternaProtecao(m_liberado, [] { return fLiberacaoUsuario(QString()); });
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

void TFrmCadFuncionarios::pValidaRegistro()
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
    // The training background is kept on its own tab, not in this version.
    d.temFormacao = true;
    const QString recusa = fValidaFuncionario(d);
    if (!recusa.isEmpty()) {
        if (!d.temNascimento)
            DtpDta_Nascimento->setFocus();
        MsgBoxAbort(recusa);
    }
    if (Modo() != 0 && d.cpf != CPFMostrado()) {
        m_doctoAntigo = clients::pMudancaDocumento(
            ds, CPFMostrado(), [](const QString& n, int tipo) { return int(fDocumentoDuplicado(n, qint16(tipo))); });
    }
    TFrmCadFuncionarioBase::pValidaRegistro();
    ClientDataSet* v = CdsCli_Funcionario;
    if (Modo() == 1 && !v->IsEmpty()) {
        v->Edit();
        fCampoDe(v, "Vinculo")->SetAsInteger(d.semVinculo ? 1 : 0);
        if (d.semVinculo && d.temCategoria)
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
    pProtecao();
    pAbreAdmissoes();
    pResumo();
}

void TFrmCadFuncionarios::pAbreAdmissoes()
{
    ClientDataSet* a = CdsFunc_Admissoes;
    a->Close();
    if (a->params().isEmpty())
        a->FetchParams();
    const bool pessoa = IDPessoa() > 0;
    a->params()[0].value = pessoa ? IDCliente() : -1;
    a->params()[1].value = pessoa ? IDPessoa() : -1;
    a->Open();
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
    MsgBox(QStringLiteral("A tela \"Registros de Admissões\" ainda não está disponível nesta versão."));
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

QString TFrmCadFuncionarios::fResumoOcupacao() const
{
    const ClientDataSet* v = CdsCli_Funcionario;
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

void TFrmCadFuncionarios::FormClose()
{
    SetTag(TabShtLotacaoAtual, 0);
    CdsFunc_Admissoes->Close();
    for (const char* c : {"Cep"})
        fCampoDe(Cadastro(), c)->SetEditMask(QString());
    TFrmCadFuncionarioBase::FormClose();
}

} // namespace vemo
