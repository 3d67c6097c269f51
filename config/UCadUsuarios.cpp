#include "UCadUsuarios.h"

#include "UCadUsuarios_Comissoes.h"
#include "UCodServico.h"
#include "UContaPortal.h"
#include "UControle_Acesso.h"

#include "URegrasUsuarios.h"

#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UGoogleMaps.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UModulos.h"
#include "core/UPaginaCadastro.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/ui/Widgets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Currency.h"
#include "platform/data/Format.h"
#include "platform/data/Usuarios.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vemo {

namespace {

const QString kAlterarSenha = QStringLiteral("Alterar Senha");
const QString kConfirmaSenha = QStringLiteral("Confirma Nova Senha");

// A page of the form's tabs: labels above their controls on a grid.
using Pagina = PaginaCadastro;

ClientDataSet* satelite(QObject* dono, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->SetRemoteServer(DM1->DMUsuarios);
    return ds;
}

// The layout of a window that edits one row: its controls over the audit
// line and the buttons.
PainelCadastro fJanelaLinha(QWidget* janela, QWidget* dados)
{
    const PainelCadastro painel = fPainelCadastro(janela);
    auto* layout = new QVBoxLayout(janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dados, 1);
    layout->addWidget(painel.Panel);
    return painel;
}

// Reopens a dataset of the user with its parameters (by position).
void pAbre(ClientDataSet* ds, const QVariantList& valores)
{
    ds->Close();
    if (ds->params().isEmpty())
        ds->FetchParams();
    for (int i = 0; i < valores.size() && i < ds->params().count(); ++i)
        ds->params()[i].value = valores[i];
    ds->Open();
}

void pAtribui(ClientDataSet* ds, const char* campo, const QVariant& valor)
{
    if (Field* f = ds->FindField(QString::fromLatin1(campo)))
        f->SetValue(valor);
}

int fInteiroDe(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return !f || f->IsNull() ? padrao : f->AsInteger();
}

void pEdita(ClientDataSet* ds)
{
    if (!ds->IsEditing())
        ds->Edit();
}

// The main window re-arms its reminders timer (when there is one).
void pRearmaLembretes()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* principal = qobject_cast<TFrmPrincipal*>(w))
            principal->pAtivaLembrete();
    }
}

} // namespace

QString fDiaSemana(int iDia)
{
    static const char* const dias[] = {"DOMINGO", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"};
    return iDia >= 1 && iDia <= 7 ? QString::fromUtf8(dias[iDia - 1]) : QString();
}

TFrmCadUsuarios::TFrmCadUsuarios(QWidget* parent) : TFrmCadastro(201, parent)
{
    setObjectName(QStringLiteral("FrmCadUsuarios"));
    SetCaption(QStringLiteral("Usuários"));

    CdsUsu_Cfg = satelite(this, "CdsUsu_Cfg", "DspUsu_Cfg");
    CdsPess_Fisica = satelite(this, "CdsPess_Fisica", "DpsPess_Fisica");
    CdsPess_Obs = satelite(this, "CdsPess_Obs", "DspPess_Obs");
    CdsProf_Cfg = satelite(this, "CdsProf_Cfg", "DspProf_Cfg");
    CdsUsu_Ad = satelite(this, "CdsUsu_Ad", "DspUsu_Ad");
    CdsUsu_Empresas = satelite(this, "CdsUsu_Empresas", "DspUsu_Empresas");
    CdsUsu_MedHorario = satelite(this, "CdsUsu_MedHorario", "DspUsu_MedHorario");
    CdsUsu_PgtoTSeg = satelite(this, "CdsUsu_PgtoTSeg", "DspUsu_PgtoTSeg");
    CdsUsu_PgtoMed = satelite(this, "CdsUsu_PgtoMed", "DspUsu_PgtoMed");
    DsUsu_Cfg = new DataSource(CdsUsu_Cfg, this);
    DsPess_Fisica = new DataSource(CdsPess_Fisica, this);
    DsPess_Obs = new DataSource(CdsPess_Obs, this);
    DsProf_Cfg = new DataSource(CdsProf_Cfg, this);
    DsUsu_Ad = new DataSource(CdsUsu_Ad, this);
    DsUsu_Empresas = new DataSource(CdsUsu_Empresas, this);
    DsUsu_MedHorario = new DataSource(CdsUsu_MedHorario, this);
    DsUsu_PgtoTSeg = new DataSource(CdsUsu_PgtoTSeg, this);
    DsUsu_PgtoMed = new DataSource(CdsUsu_PgtoMed, this);
    // Changing a satellite row is changing the user: the user row goes to
    // edit (with its rights check), so the guards see every change.
    for (ClientDataSet* ds : {CdsUsu_Cfg, CdsPess_Fisica, CdsPess_Obs, CdsProf_Cfg, CdsUsu_Ad}) {
        ds->BeforeEdit = [this](ClientDataSet&) { pEdita(Cadastro()); };
    }

    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome"), "DBEdNome", "Nome", 0, 1, 2);
    DBEdNro_Docto = Campo<DBEdit>("LbNro_Docto", QStringLiteral("Número CPF"), "DBEdNro_Docto", "Nro_Docto", 0, 3);
    LbCPFMarca = Controle<QLabel>("LbCPFMarca", 0, 4);
    LbCPFMarca->setText(QStringLiteral("*"));
    LbCPFMarca->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBEdEmail = Campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", "Email", 1, 0, 4);
    LbEnviar = Controle<QLabel>("LbEnviar", 1, 4);
    LbEnviar->setText(QStringLiteral("<a href=\"#\">Enviar</a>"));
    pLigaLinkEndereco(LbEnviar, DBEdEmail, fUrlEmail);
    PgcUsuarios = Controle<QTabWidget>("PgcUsuarios", 2, 0, 4);

    // --- Geral ---
    Pagina geral(PgcUsuarios, "TsGeral", QStringLiteral("Geral"));
    TsGeral = geral.widget();
    geral.rotulo("LbUsuario", QStringLiteral("Usuário"), 0, 0);
    EdUsuario = geral.controle<QLineEdit>("EdUsuario", 0, 0);
    EdUsuario->setMaxLength(20);
    EdUsuario->setToolTip(QStringLiteral("Usuário de login (até 20 letras)"));
    LbSenha = geral.rotulo("LbSenha", QStringLiteral("Senha Atual"), 0, 1);
    EdSenha = geral.controle<QLineEdit>("EdSenha", 0, 1);
    geral.rotulo("LbNova_Senha", QStringLiteral("Nova Senha"), 0, 2);
    EdNova_Senha = geral.controle<QLineEdit>("EdNova_Senha", 0, 2);
    geral.rotulo("LbConfirma_Senha", QStringLiteral("Confirma Nova Senha"), 0, 3);
    EdConfirma_Senha = geral.controle<QLineEdit>("EdConfirma_Senha", 0, 3);
    for (QLineEdit* e : {EdSenha, EdNova_Senha, EdConfirma_Senha}) {
        e->setMaxLength(kMaxSenha);
        e->setEchoMode(QLineEdit::Password);
    }
    BtnAlterarSenha = MakeButton(TsGeral, "BtnAlterarSenha", kAlterarSenha);
    geral.grade()->addWidget(BtnAlterarSenha, 1, 4);
    DBCkbAlt_Senha = geral.caixa("DBCkbAlt_Senha", QStringLiteral("Não pode Alterar a Senha"), DsUsu_Cfg, "Alt_Senha", 1,
                                 0, 2);
    DBCkbAlt_Senha->SetReversed(true);
    DBCkbSenha_Expira = geral.caixa("DBCkbSenha_Expira", QStringLiteral("Senha com Expiração"), DsUsu_Cfg,
                                    "Senha_Expira", 1, 2);
    DtpDta_Expiracao = geral.controle<DBDataPicker>("DtpDta_Expiracao", 1, 3);
    DtpDta_Expiracao->setDataSource(DsUsu_Cfg);
    DtpDta_Expiracao->setDataField(QStringLiteral("Dta_Expiracao"));
    RgTipo = geral.controle<DBRadioGroup>("RgTipo", 2, 0, 3);
    RgTipo->setTitle(QStringLiteral("Tipo Usuário"));
    RgTipo->SetItems({QStringLiteral("Supervisor "), QStringLiteral("Normal (Interno)"),
                      QStringLiteral("Cliente Final - Externo"), QStringLiteral("Credenciado - Sem Login"),
                      QStringLiteral("Credenciado - Com Login*"), QStringLiteral("Contabilidade*")},
                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                      QStringLiteral("5"), QStringLiteral("6")});
    RgTipo->SetColumns(3);
    RgTipo->setDataSource(DsPadrao);
    RgTipo->setDataField(QStringLiteral("Usuario"));
    RgStatus = geral.controle<DBRadioGroup>("RgStatus", 2, 3, 2);
    RgStatus->setTitle(QStringLiteral("Status"));
    RgStatus->SetItems({QStringLiteral("Ativo"), QStringLiteral("Bloqueado"), QStringLiteral("Desativado")},
                       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    RgStatus->SetColumns(3);
    RgStatus->setDataSource(DsPadrao);
    RgStatus->setDataField(QStringLiteral("Status"));
    // The legends of the type items, above the group; the partner and the
    // reason of a block side by side, so that the page fits a 768-pixel screen.
    geral.grade()->addWidget(MakeLabel(TsGeral, "LbCPFObrigatorio", QStringLiteral("*CPF Obrigatório")), 4, 1);
    geral.grade()->addWidget(MakeLabel(TsGeral, "LbSemLogin", QStringLiteral("Sem Login")), 4, 2);
    LbParceiro = geral.rotulo("LbParceiro", QStringLiteral("Credenciado"), 4, 0);
    DBEdID_Parceiro = geral.controle<DBEdit>("DBEdID_Parceiro", 4, 0);
    DBEdID_Parceiro->setDataSource(DsUsu_Cfg);
    DBEdID_Parceiro->setDataField(QStringLiteral("ID_Parceiro"));
    LbNomeParceiro = MakeNamed<QLabel>(TsGeral, "LbNomeParceiro");
    geral.grade()->addWidget(LbNomeParceiro, 8, 1);
    LbPesquisarParceiro = geral.controle<QLabel>("LbPesquisarParceiro", 4, 1);
    LbPesquisarParceiro->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    DBMemoObs_Bloqueio = geral.campo<DBMemo>("LbObs_Bloqueio", QStringLiteral("Motivo do Bloqueio"),
                                             "DBMemoObs_Bloqueio", DsUsu_Cfg, "Obs_Bloqueio", 4, 2, 3);
    DBMemoObs_Bloqueio->setMaximumHeight(50);

    // The professional registration: two check boxes head the box, the
    // councils and the training background are its sub-pages.
    pCriaProfissional(geral.controle<QGroupBox>("GbProfissional", 6, 0, 5));

    BtnLiberaAlteracao = MakeButton(PanelBotoes, "BtnLiberaAlteracao", QStringLiteral("Libera alteração"));
    BtnLiberaAlteracao->setToolTip(QStringLiteral("Libera os campos protegidos para alteração."));
    BtnControleAcesso = MakeButton(TsGeral, "BtnControleAcesso", QStringLiteral("Controle de Acesso"));
    geral.grade()->addWidget(BtnControleAcesso, 3, 4);
    if (auto* botoes = qobject_cast<QBoxLayout*>(PanelBotoes->layout()))
        botoes->insertWidget(0, BtnLiberaAlteracao);

    // --- Dados Pessoais ---
    Pagina pessoais(PgcUsuarios, "TsDadosPessoais", QStringLiteral("Dados Pessoais"));
    TsDadosPessoais = pessoais.widget();
    DBEdIE_RG = pessoais.campo<DBEdit>("LbIE_RG", QStringLiteral("Número do RG"), "DBEdIE_RG", DsPadrao, "IE_RG", 0, 0);
    DBEdCCM_NIT = pessoais.campo<DBEdit>("LbCCM_NIT", QStringLiteral("NIS (PIS/NIT/PASEP)"), "DBEdCCM_NIT", DsPadrao,
                                         "CCM_NIT", 0, 1);
    DBEdFone1 = pessoais.campo<DBEdit>("LbFone1", QStringLiteral("Telefone"), "DBEdFone1", DsPadrao, "Fone1", 0, 2);
    DBEdFone2 = pessoais.campo<DBEdit>("LbFone2", QStringLiteral("Celular"), "DBEdFone2", DsPadrao, "Fone2", 0, 3);
    DBEdCep = pessoais.campo<DBEdit>("LbCep", QStringLiteral("CEP"), "DBEdCep", DsPadrao, "Cep", 1, 0);
    DBEdEndereco = pessoais.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", DsPadrao,
                                          "Endereco", 1, 1, 2);
    DBEdEnd_Nro = pessoais.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Número"), "DBEdEnd_Nro", DsPadrao, "End_Nro", 1, 3);
    DBEdComplemento = pessoais.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento",
                                             DsPadrao, "Complemento", 2, 0);
    DBEdBairro = pessoais.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", DsPadrao, "Bairro", 2, 1);
    CmbUF = pessoais.campo<DBLookupComboBox>("LbUF", QStringLiteral("UF"), "CmbUF", DsPadrao, "UF", 2, 2);
    pListaUF(CmbUF);
    DBEdSite = pessoais.campo<DBEdit>("LbSite", QStringLiteral("Web Site"), "DBEdSite", DsPadrao, "Site", 2, 3);
    LbAbrir = pessoais.link("LbAbrir", QStringLiteral("Abrir"), 2, 4);
    pLigaLinkEndereco(LbAbrir, DBEdSite, fUrlSite);
    LbPesquisarMapa = pessoais.link("LbPesquisarMapa", QStringLiteral("Pesquisar Mapa"), 1, 4);
    connect(LbPesquisarMapa, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            const auto texto = [](const DataAwareControl* e) { return e->field() ? e->field()->AsString() : QString(); };
            pAbreMapa(this, LbNome_Municipio->text(), texto(CmbUF), texto(DBEdEndereco), texto(DBEdEnd_Nro),
                      texto(DBEdCep));
        });
    });
    DtpDta_Nascimento = pessoais.campo<DBDataPicker>("LbDta_Nascimento", QStringLiteral("Data Nascimento"),
                                                     "DtpDta_Nascimento", DsPess_Fisica, "Dta_Nascimento", 3, 0);
    CmbSexo = pessoais.campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", DsPess_Fisica, "Sexo", 3, 1);
    CmbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    pCriaNacionalidade(TsDadosPessoais, pessoais.grade(), 6, 2);
    // The rest of the address: street type, municipality and region.
    CmbTipo_End = pessoais.campo<DBLookupComboBox>("LbTipo_End", QStringLiteral("Tipo"), "CmbTipo_End", DsPadrao,
                                                   "Tipo_End", 6, 0);
    pListaTipoLogradouro(CmbTipo_End);
    DBEdCod_Municipio = pessoais.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio",
                                               DsPadrao, "Cod_Municipio", 6, 1);
    LbNome_Municipio = pessoais.controle<QLabel>("LbNome_Municipio", 6, 2);
    LbPesqMunicipio = pessoais.controle<QLabel>("LbPesqMunicipio", 7, 1);
    CdsRegioes = new ClientDataSet(this);
    CdsRegioes->setObjectName(QStringLiteral("CdsRegioes"));
    CmbRegiao = pessoais.campo<DBLookupComboBox>("LbRegiao", QStringLiteral("Região"), "CmbRegiao", DsPadrao,
                                                 "ID_Regiao", 6, 3);
    CmbRegiao->SetListDataSet(CdsRegioes);
    CmbRegiao->SetKeyField(QStringLiteral("ID_Regiao"));
    CmbRegiao->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(CmbRegiao, [this] {
        pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes ORDER BY Descricao"));
    });
    LbCadastroRegiao = pessoais.link("LbCadastroRegiao", QStringLiteral("Cadastro"), 7, 3);
    ConnectGuarded(LbCadastroRegiao, &QLabel::linkActivated, this, [this] { LbCadastroRegiaoClick(); });
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, CmbUF);
    pLigaCodigo(m_municipio);
    pLigaFones({DBEdFone1, DBEdFone2});
    ConnectGuarded(DBEdCep, &QLineEdit::editingFinished, this, [this] { pSaiCep(); });
    ConnectGuarded(DBEdEmail, &QLineEdit::editingFinished, this, [this] { pConfereEmail(DBEdEmail); });
    DBCkbVinculo = pessoais.caixa("DBCkbVinculo", QStringLiteral("Vínculo Empregatício"), DsUsu_Ad, "Vinculo", 4, 0);
    DBCkbVendedor = pessoais.caixa("DBCkbVendedor", QStringLiteral("Vendedor"), DsUsu_Ad, "Vendedor", 4, 1);
    DBEdVlr_FixoMes = pessoais.campo<DBEdit>("LbVlr_FixoMes", QStringLiteral("Salário Fixo"), "DBEdVlr_FixoMes",
                                             DsUsu_Ad, "Vlr_FixoMes", 4, 2);
    DBMemoObs = pessoais.campo<DBMemo>("LbObs", QStringLiteral("Observações"), "DBMemoObs", DsPess_Obs, "Obs", 5, 0, 4);
    pessoais.grade()->setRowStretch(11, 1);

    // --- Agenda e Compromissos ---
    Pagina agenda(PgcUsuarios, "TsAgenda", QStringLiteral("Agenda e Compromissos"));
    TsAgenda = agenda.widget();
    DBCkbLemb_Compromisso = agenda.caixa("DBCkbLemb_Compromisso",
                                         QStringLiteral("Usar Lembrete para Agenda de Compromissos"), DsUsu_Cfg,
                                         "Lemb_Compromisso", 0, 0, 2);
    const struct {
        const char* campo;
        const char* texto;
    } lembretes[] = {
        {"Lemb_Contratos", "Vencimento de Contratos"}, {"Lemb_PPRA", "PPRA"}, {"Lemb_PCMAT", "PCMAT"},
        {"Lemb_LTCAT", "LTCAT"}, {"Lemb_PCMSO", "PCMSO"}, {"Lemb_CroAcoesMetas", "Cronograma de Ações e Metas"},
        {"Lemb_CIPA", "CIPA"}, {"Lemb_Vacinas", "Vacinas"}, {"Lemb_Servicos", "Serviços"},
        {"Lemb_ConvCli", "Convocação de Clientes"}, {"Lemb_ExMedPer", "Exames Médicos Periódicos"},
    };
    int linha = 1;
    for (const auto& l : lembretes) {
        agenda.caixa((QByteArray("DBCkb") + l.campo).constData(), QString::fromUtf8(l.texto), DsUsu_Cfg, l.campo,
                     linha / 2, linha % 2);
        ++linha;
    }
    agenda.grade()->setRowStretch(20, 1);

    Comissoes = new PaginaComissoes(this, PgcUsuarios, DsUsu_Ad, [this] { return fID(); });

    // --- Pagamento Área Técnica, Pagamento do Médico ---
    const auto paginaPgto = [this](const char* nome, const QString& titulo, DataSource* ds, const char* regra) {
        Pagina pagina(PgcUsuarios, nome, titulo);
        PaginaPgto p;
        p.Ts = pagina.widget();
        p.Cds = ds->DataSet();
        p.DBCkbRegra = pagina.caixa((QByteArray("DBCkb") + regra).constData(), QStringLiteral("Regra Não Aplicável"),
                                    DsUsu_Ad, regra, 0, 0);
        p.DBGridPgto = pagina.controle<DBGrid>((QByteArray("DBGrid") + regra).constData(), 1, 0, 4);
        p.DBGridPgto->setDataSource(ds);
        p.DBGridPgto->SetMultiSelect(true);
        pCtrlASelecionaTodos(p.DBGridPgto);
        p.BtnIncluir = MakeButton(p.Ts, (QByteArray("BtnIncluir") + regra).constData(), QStringLiteral("&Incluir"));
        p.BtnEditar = MakeButton(p.Ts, (QByteArray("BtnEditar") + regra).constData(), QStringLiteral("&Editar"));
        p.BtnExcluir = MakeButton(p.Ts, (QByteArray("BtnExcluir") + regra).constData(), QStringLiteral("&Excluir"));
        pagina.grade()->addWidget(p.BtnIncluir, 5, 1);
        pagina.grade()->addWidget(p.BtnEditar, 5, 2);
        pagina.grade()->addWidget(p.BtnExcluir, 5, 3);
        pagina.grade()->setColumnStretch(0, 1);
        pagina.grade()->setRowStretch(3, 1);
        return std::pair<PaginaPgto, QGridLayout*>(p, pagina.grade());
    };
    QGridLayout* gradeTecnico = nullptr;
    std::tie(PgtoTecnico, gradeTecnico) =
        paginaPgto("TsPgtoTecnico", QStringLiteral("Pagamento Área Técnica"), DsUsu_PgtoTSeg, "Pgto_TSeg");
    // The package totals of the technical staff's table, read-only.
    const auto total = [&](const char* nomeRotulo, const QString& texto, const char* nome, int coluna) {
        gradeTecnico->addWidget(MakeLabel(PgtoTecnico.Ts, nomeRotulo, texto), 6, coluna);
        auto* e = MakeNamed<QLineEdit>(PgtoTecnico.Ts, nome);
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
        gradeTecnico->addWidget(e, 7, coluna);
        return e;
    };
    EdQtde_Pacote = total("LbQtde_Pacote", QStringLiteral("Quantidade Serviços do Pacote"), "EdQtde_Pacote", 1);
    EdVlr_Pacote = total("LbVlr_Pacote", QStringLiteral("Valor Total do Pacote"), "EdVlr_Pacote", 2);
    PgtoMedico = paginaPgto("TsPgtoMedico", QStringLiteral("Pagamento do Médico"), DsUsu_PgtoMed, "Pgto_Medico").first;

    // --- Empresas logon (with the doctor's week) ---
    Pagina logon(PgcUsuarios, "TsEmpresasLogon", QStringLiteral("Empresas logon"));
    TsEmpresasLogon = logon.widget();
    DBGridEmpresas = logon.controle<DBGrid>("DBGridEmpresas", 0, 0, 3);
    DBGridEmpresas->setDataSource(DsUsu_Empresas);
    DBGridEmpresas->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridEmpresas);
    BtnIncluirEmpresa = MakeButton(TsEmpresasLogon, "BtnIncluirEmpresa", QStringLiteral("&Incluir"));
    BtnExcluirEmpresa = MakeButton(TsEmpresasLogon, "BtnExcluirEmpresa", QStringLiteral("&Excluir"));
    logon.grade()->addWidget(BtnIncluirEmpresa, 2, 1);
    logon.grade()->addWidget(BtnExcluirEmpresa, 2, 2);
    GbHorario = logon.controle<QGroupBox>("GbHorario", 2, 0, 3);
    GbHorario->setTitle(QStringLiteral("Dias da Semana e Horário de Atendimento do Médico"));
    DBGridHorario = MakeNamed<DBGrid>(GbHorario, "DBGridHorario");
    DBGridHorario->setDataSource(DsUsu_MedHorario);
    pCtrlASelecionaTodos(DBGridHorario);
    BtnIncluirHorario = MakeButton(GbHorario, "BtnIncluirHorario", QStringLiteral("&Incluir"));
    BtnEditarHorario = MakeButton(GbHorario, "BtnEditarHorario", QStringLiteral("&Editar"));
    auto* horario = new QVBoxLayout(GbHorario);
    horario->addWidget(DBGridHorario, 1);
    auto* botoesHorario = new QHBoxLayout;
    botoesHorario->addStretch(1);
    botoesHorario->addWidget(BtnIncluirHorario);
    botoesHorario->addWidget(BtnEditarHorario);
    horario->addLayout(botoesHorario);
    logon.grade()->setColumnStretch(0, 1);

    // --- Acesso Empresas Clientes ---
    Pagina clientes(PgcUsuarios, "TsEmpresasClientes", QStringLiteral("Acesso Empresas Clientes"));
    TsEmpresasClientes = clientes.widget();
    DBGridClientes = clientes.controle<DBGrid>("DBGridClientes", 0, 0, 3);
    DBGridClientes->setDataSource(DsUsu_Empresas);
    DBGridClientes->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridClientes);
    BtnIncluirCliente = MakeButton(TsEmpresasClientes, "BtnIncluirCliente", QStringLiteral("&Incluir"));
    BtnExcluirCliente = MakeButton(TsEmpresasClientes, "BtnExcluirCliente", QStringLiteral("&Excluir"));
    clientes.grade()->addWidget(BtnIncluirCliente, 2, 1);
    clientes.grade()->addWidget(BtnExcluirCliente, 2, 2);
    clientes.grade()->setColumnStretch(0, 1);

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(5, 1);

    ConnectGuarded(BtnAlterarSenha, &QPushButton::clicked, this, [this] { BtnAlterarSenhaClick(); });
    ConnectGuarded(BtnLiberaAlteracao, &QPushButton::clicked, this, [this] { BtnLiberaAlteracaoClick(); });
    ConnectGuarded(BtnControleAcesso, &QPushButton::clicked, this, [this] { BtnControleAcessoClick(); });
    ConnectGuarded(BtnIncluirEmpresa, &QPushButton::clicked, this, [this] { BtnIncluirEmpresaClick(); });
    ConnectGuarded(BtnExcluirEmpresa, &QPushButton::clicked, this, [this] { BtnExcluirEmpresaClick(); });
    ConnectGuarded(BtnIncluirCliente, &QPushButton::clicked, this, [this] { BtnIncluirClienteClick(); });
    ConnectGuarded(BtnExcluirCliente, &QPushButton::clicked, this, [this] { BtnExcluirClienteClick(); });
    ConnectGuarded(BtnIncluirHorario, &QPushButton::clicked, this, [this] { BtnIncluirHorarioClick(); });
    ConnectGuarded(BtnEditarHorario, &QPushButton::clicked, this, [this] { BtnEditarHorarioClick(); });
    ConnectGuarded(DBGridHorario, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEditarHorario->isEnabled())
            BtnEditarHorarioClick();
    });
    for (PaginaPgto* p : {&PgtoTecnico, &PgtoMedico}) {
        ConnectGuarded(p->BtnIncluir, &QPushButton::clicked, this, [this, p] { BtnIncluirPgtoClick(*p); });
        ConnectGuarded(p->BtnEditar, &QPushButton::clicked, this, [this, p] { BtnEditarPgtoClick(*p); });
        ConnectGuarded(p->BtnExcluir, &QPushButton::clicked, this, [this, p] { BtnExcluirPgtoClick(*p); });
        ConnectGuarded(p->DBGridPgto, &QAbstractItemView::doubleClicked, this, [this, p] {
            if (p->Cds->Active() && !p->Cds->IsEmpty())
                BtnEditarPgtoClick(*p);
        });
    }
    ConnectGuarded(PgcUsuarios, &QTabWidget::currentChanged, this, [this](int i) { pPaginaAlterada(i); });
    for (DBGrid* grade : {DBGridEmpresas, DBGridClientes}) {
        grade->SetReadOnly(true);
        ConnectGuarded(grade, &QAbstractItemView::clicked, this,
                       [this, grade](const QModelIndex& celula) { pAlternaEmpresaAtiva(grade, celula); });
    }
    // After the group has stored the value the user clicked.
    ConnectGuarded(RgTipo->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this] { pTipoAlterado(true); });
    ConnectGuarded(RgStatus->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, [this] { pStatusAlterado(); });
    for (const Profissao& p : Profissoes)
        ConnectGuarded(p.Ckb, &QCheckBox::clicked, this, [this] { pPaginasVisiveis(); });
    ConnectGuarded(DBCkbVendedor, &QCheckBox::clicked, this, [this] { pPaginasVisiveis(); });
    ConnectGuarded(DBCkbSenha_Expira, &QCheckBox::clicked, this,
                   [this] { DtpDta_Expiracao->setEnabled(DBCkbSenha_Expira->isEnabled() && DBCkbSenha_Expira->isChecked()); });
    ConnectGuarded(LbPesquisarParceiro, &QLabel::linkActivated, this, [this] {
        const int tipo = fTipo();
        const QString filtro = tipo == 6 ? QStringLiteral("Contabilidades") : QStringLiteral("Credenciadas");
        ClientDataSet* parceiros = DM1->CdsParceiros;
        if (fPesquisar(19, parceiros, FiltroPesquisa{filtro},
                       QStringLiteral("Nome"), QStringLiteral("Parceiros - ") + LbParceiro->text(), 0, 1, 1)
            == mrOk) {
            pEdita(CdsUsu_Cfg);
            CdsUsu_Cfg->FieldByName(QStringLiteral("ID_Parceiro"))->SetValue(fInteiroDe(parceiros, "ID_Pessoa"));
            LbNomeParceiro->setText(parceiros->FieldByName(QStringLiteral("Nome"))->AsString());
        }
        parceiros->Close();
    });
    ConnectGuarded(EdUsuario, &QLineEdit::editingFinished, this, [this] {
        ClientDataSet* ds = Cadastro();
        if (ds && ds->IsEditing() && ds->FieldByName(QStringLiteral("Usuario_Login"))->AsString() != EdUsuario->text())
            ds->FieldByName(QStringLiteral("Usuario_Login"))->SetAsString(EdUsuario->text());
    });

    AdicionaDetalhe(CdsUsu_Cfg, QStringLiteral("ID_Usuario"));
    AdicionaDetalhe(CdsUsu_Ad, QStringLiteral("ID_Usuario"));
    AdicionaDetalhe(CdsPess_Fisica, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsPess_Obs, QStringLiteral("ID_Pessoa"));
    AdicionaDetalhe(CdsProf_Cfg, QStringLiteral("ID_Profissional"), false);
    // A satellite row the saved user still lacks (his first observations, say)
    // takes his id when it is added; a new person's rows take it at the first save.
    for (const auto& [cds, campo] : {std::pair{CdsUsu_Cfg, "ID_Usuario"}, std::pair{CdsUsu_Ad, "ID_Usuario"},
                                     std::pair{CdsPess_Fisica, "ID_Pessoa"}, std::pair{CdsPess_Obs, "ID_Pessoa"},
                                     std::pair{CdsProf_Cfg, "ID_Profissional"}}) {
        cds->OnNewRecord = [this, campo](ClientDataSet& d) {
            if (fID() > 0)
                d.FieldByName(QString::fromLatin1(campo))->SetAsInteger(fID());
        };
    }
    // The general page scrolls: the buttons stay on a 768-pixel screen.
    MakeScrolling(TsGeral);
    resize(900, kMaxFormHeight);
}

int TFrmCadUsuarios::fTipo() const
{
    return fInteiroDe(Cadastro(), "Usuario");
}

int TFrmCadUsuarios::fID() const
{
    return fInteiroDe(Cadastro(), "ID_Pessoa", -1);
}

bool TFrmCadUsuarios::fManutencao() const
{
    return fID() == kID_UsuarioManutencao;
}

bool TFrmCadUsuarios::fSupervisorLogado() const
{
    return fInteiroDe(DM1->CdsUsuConn, "Tipo_Usuario") == 1;
}

bool TFrmCadUsuarios::fProprioRegistro() const
{
    return fID() == fIDUsuarioLogado();
}

void TFrmCadUsuarios::pPreparaModulo()
{
    ClientDataSet* ds = Cadastro();
    // The CPF shows with its mask (the edit takes the mask when it binds).
    ds->FieldByName(QStringLiteral("Nro_Docto"))->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    DBEdNro_Docto->setDataField(QStringLiteral("Nro_Docto"));
    if (!ds->IsEditing())
        m_modo = 1;
    else
        m_modo = ds->FieldByName(QStringLiteral("Usuario"))->Tag() != 0 ? 2 : 0;
}

void TFrmCadUsuarios::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    if (m_modo == 0) {
        for (const char* papel : {"Empresa", "Prospect", "Cliente", "Fornecedor", "Parceiro", "Cli_Parceiro", "Contato",
                                  "Profissional", "Funcionario"})
            pAtribui(ds, papel, 0);
    }
    pAtribui(ds, "Usuario", 2);
}

void TFrmCadUsuarios::pAbreSatelites()
{
    const int id = fID();
    for (ClientDataSet* s : {CdsPess_Fisica, CdsUsu_Cfg, CdsProf_Cfg, CdsUsu_Ad, CdsPess_Obs})
        pAbre(s, {id});
    if (m_modo == 1)
        return;
    // A new user starts from these rows (check boxes 0 ticked, 1 not).
    const auto novo = [](ClientDataSet* s, std::initializer_list<std::pair<const char*, QVariant>> valores) {
        if (!s->IsEmpty())
            return;
        s->Append();
        for (const auto& [campo, valor] : valores)
            pAtribui(s, campo, valor);
    };
    novo(CdsPess_Fisica, {{"Cod_Pais", 105}, {"CategoriaCNH", 0}, {"Sexo", 0}, {"Est_Civil", 0}, {"indTreiCapProf", 1},
                          {"Foto", 1}, {"Mailing", 0}});
    novo(CdsUsu_Cfg, {{"Senha_Expira", 1}, {"Alt_Senha", 1}});
    for (const auto& f : CdsUsu_Cfg->Fields()) {
        if (CdsUsu_Cfg->IsEditing() && f->FieldName().startsWith(QLatin1String("Lemb")))
            f->SetValue(1);
    }
    novo(CdsProf_Cfg, {{"Eng_Seguranca", 1}, {"ideOCSeg", 1}, {"Eng_Ambiental", 1}, {"Tec_Seguranca", 1},
                       {"Tecnologo_Seg", 1}, {"Medico", 1}, {"ideOC", 1}, {"Med_Coordenador", 1},
                       {"Fonoaudiologo", 1}, {"Ergonomista", 1}, {"Bombeiro", 1}, {"Enf_Trabalho", 1},
                       {"Assinatura", 1}});
    novo(CdsUsu_Ad, {{"Vinculo", 0}, {"Vendedor", 1}, {"Com_Vendedor", 0}, {"FPgto_ComVdr", 1}, {"Vdr_Carteira", 1},
                     {"Vdr_Regioes", 1}, {"Pgto_TSeg", 0}, {"Pgto_Medico", 0}, {"Pct_Comissao", 0},
                     {"Pct_MaxDesconto", 0}, {"Pct_AbatComissao", 0}});
}

void TFrmCadUsuarios::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    // An existing person made a user keeps its id: its Confirmar saves, as
    // for a saved row.
    if (m_modo == 2)
        SetTag(this, 1);
    pAbreSatelites();
    if (m_modo != 1) {
        DBEdNome->setReadOnly(false);
        BtnControleAcesso->setEnabled(false);
        if (m_modo == 2)
            SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        DBEdNome->setReadOnly(true);
    }
    SetReadOnlyLook(DBEdNome, DBEdNome->isReadOnly());
    // The CPF is open while it is not the person's settled document.
    m_cpfLembrado = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    pHabDBEditLabel(DBEdNro_Docto, LbCPFMarca, qint16(fInteiroDe(ds, "NroDocto_Obrig")), true);

    EdUsuario->setText(CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->AsString());
    m_loginLembrado = fNormalizaLogin(EdUsuario->text());
    m_tipoGravado = m_modo == 1 ? fTipo() : 0;
    SetTag(RgTipo, m_tipoGravado);
    m_lembCompromisso = fInteiroDe(CdsUsu_Cfg, "Lemb_Compromisso", 1);

    const bool supervisor = fSupervisorLogado();
    // The type makes logins at the release gateway: not while the gateway
    // answered on its fallback address.
    RgTipo->setEnabled(supervisor && !fManutencao() && DM1->SQLConnQRTN->HostName() != TDM1::FallbackGatewayHost());
    RgStatus->setEnabled(supervisor && !fManutencao());
    BtnLiberaAlteracao->setEnabled(!fManutencao() && supervisor);
    DBCkbAlt_Senha->setEnabled(!fManutencao() && supervisor);
    DBCkbSenha_Expira->setEnabled(!fManutencao() && supervisor);
    DtpDta_Expiracao->setEnabled(DBCkbSenha_Expira->isEnabled() && DBCkbSenha_Expira->isChecked());
    pTipoAlterado(false);
    pMostraProfissional();
    pMostraEndereco();
    pStatusAlterado();
    pHabSenha();
    if (!LbNomeParceiro->text().isEmpty() || fInteiroDe(CdsUsu_Cfg, "ID_Parceiro") > 0)
        LbNomeParceiro->setText(fRetornaCampo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1 AND Parceiro = 1")
                                                  .arg(fInteiroDe(CdsUsu_Cfg, "ID_Parceiro")),
                                              QStringLiteral("Nome")));
    pPaginasVisiveis();
    // The window took its minimum at the show with every box shown; with
    // those this user lacks hidden, it takes its designed size again (the
    // layouts settle first), within a 768-pixel screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = layout())
        l->activate();
    resize(QSize(900, kMaxFormHeight).expandedTo(minimumSize()));
}

void TFrmCadUsuarios::pMostraEndereco()
{
    ClientDataSet* ds = Cadastro();
    pMostraEnderecoPessoa(ds, {DBEdFone1, DBEdFone2}, CdsRegioes, m_municipio);
    // A postal code brought by the person pre-check fills the new person's address.
    const QString cep = ds->FieldByName(QStringLiteral("Cep"))->AsString();
    if (m_modo == 0 && !cep.isEmpty())
        pPreencheEnderecoCEP(cep, CmbTipo_End, CmbUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbNome_Municipio);
    m_cepMostrado = cep;
}

void TFrmCadUsuarios::LbCadastroRegiaoClick()
{
    ClientDataSet* regioes = DM1->CdsRegioes;
    const auto fecha = qScopeGuard([regioes] { regioes->Close(); });
    if (fPesquisar(120, regioes, {}, QStringLiteral("Descrição"), QStringLiteral("Regiões"), 1, 1, 1) != mrOk)
        return;
    const QVariant escolhida = regioes->FieldByName(QStringLiteral("ID_Regiao"))->Value();
    const Field* atual = Cadastro()->FieldByName(QStringLiteral("ID_Regiao"));
    if (!atual->IsNull() && atual->AsInteger() == escolhida.toInt())
        return;
    // The list holds the chosen region alone until it is dropped down.
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(escolhida.toInt()));
    fEscreveCampo(CmbRegiao, escolhida);
}

void TFrmCadUsuarios::pSaiCep()
{
    const Field* f = DBEdCep->field();
    const QString cep = f ? f->AsString() : QString();
    if (cep.isEmpty() || cep == m_cepMostrado)
        return;
    pPreencheEnderecoCEP(cep, CmbTipo_End, CmbUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, LbNome_Municipio);
    m_cepMostrado = cep;
}

void TFrmCadUsuarios::pHabSenha()
{
    const bool novoLogin = m_modo != 1;
    const int tipo = fTipo();
    const bool supervisor = fSupervisorLogado();
    if (novoLogin) {
        LbSenha->setText(QStringLiteral("Senha"));
        for (QLineEdit* e : {EdSenha, EdNova_Senha, EdConfirma_Senha})
            e->clear();
        pHabEdit(EdSenha, fRegraTipoUsuario(tipo).loginObrigatorio);
        pHabEdit(EdNova_Senha, false);
        pHabEdit(EdConfirma_Senha, false);
        BtnAlterarSenha->setEnabled(false);
        pHabEdit(EdUsuario, fRegraTipoUsuario(tipo).loginObrigatorio);
        return;
    }
    LbSenha->setText(QStringLiteral("Senha Atual"));
    const bool podeAlterar = !fManutencao()
        && ((tipo < 4 && supervisor) || (fProprioRegistro() && fInteiroDe(DM1->CdsUsuConn, "Alt_Senha", 1) == 0));
    BtnAlterarSenha->setEnabled(podeAlterar);
    pHabEdit(EdUsuario, podeAlterar);
    const bool trocando = BtnAlterarSenha->text() == kConfirmaSenha;
    // A supervisor resets another user's password: the current one is not asked.
    pHabEdit(EdSenha, trocando && fProprioRegistro());
    pHabEdit(EdNova_Senha, trocando);
    pHabEdit(EdConfirma_Senha, trocando);
}

void TFrmCadUsuarios::pTipoAlterado(bool bClique)
{
    const int tipo = fTipo();
    const RegraTipoUsuario regra = fRegraTipoUsuario(tipo);
    const bool parceiro = regra.parceiro != ParceiroExigido::Nenhum;
    DBEdID_Parceiro->setReadOnly(!parceiro);
    SetReadOnlyLook(DBEdID_Parceiro, !parceiro);
    LbPesquisarParceiro->setEnabled(parceiro);
    LbParceiro->setText(fRotuloParceiro(tipo));
    if (Field* cpf = Cadastro()->FindField(QStringLiteral("Nro_Docto")))
        cpf->SetRequired(regra.cpfObrigatorio);
    if (bClique && Cadastro()->IsEditing() && CdsUsu_Cfg->Active()) {
        pEdita(CdsUsu_Cfg);
        CdsUsu_Cfg->FieldByName(QStringLiteral("ID_Parceiro"))->Clear();
        LbNomeParceiro->clear();
    }
    if (CdsUsu_Cfg->Active())
        pHabSenha();
    pPaginasVisiveis();
}

void TFrmCadUsuarios::pStatusAlterado()
{
    // The reason of a block is typed only while the account is blocked.
    const bool bloqueado = fInteiroDe(Cadastro(), "Status") == 1;
    DBMemoObs_Bloqueio->setReadOnly(!bloqueado);
    SetReadOnlyLook(DBMemoObs_Bloqueio, !bloqueado);
    DBMemoObs_Bloqueio->setFocusPolicy(bloqueado ? Qt::StrongFocus : Qt::NoFocus);
}

void TFrmCadUsuarios::pPaginasVisiveis()
{
    const auto marcado = [this](const char* flag) {
        for (const Profissao& p : Profissoes) {
            if (qstrcmp(p.flag, flag) == 0)
                return p.Ckb->isEnabled() && p.Ckb->isChecked();
        }
        return false;
    };
    EstadoPaginas e;
    e.tipo = fTipo();
    e.modo = m_modo;
    e.inserindo = Cadastro()->State() == DataSetState::Insert;
    e.vendedor = DBCkbVendedor->isChecked();
    e.medico = marcado("Medico");
    e.fonoaudiologo = marcado("Fonoaudiologo");
    e.tecnico = marcado("Eng_Seguranca") || marcado("Eng_Ambiental") || marcado("Tec_Seguranca")
        || marcado("Ergonomista") || marcado("Bombeiro");
    const PaginasUsuario p = fPaginasUsuario(e);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(TsAgenda), p.agenda);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(Comissoes->Ts), p.comissoes);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(PgtoTecnico.Ts), p.pgtoTecnico);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(PgtoMedico.Ts), p.pgtoMedico);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(TsEmpresasLogon), p.empresasLogon);
    PgcUsuarios->setTabVisible(PgcUsuarios->indexOf(TsEmpresasClientes), p.empresasClientes);
}

void TFrmCadUsuarios::pPaginaAlterada(int iPagina)
{
    QWidget* pagina = PgcUsuarios->widget(iPagina);
    Comissoes->pPaginaPrincipalAlterada(pagina);
    if (pagina == TsAgenda)
        DBCkbLemb_Compromisso->setEnabled(fInteiroDe(DM1->CdsCfgConn, "Lemb_Compromisso", 1) == 0);
    else if (pagina == TsDadosPessoais) {
        const bool interno = fTipo() == 1 || fTipo() == 2;
        for (QWidget* w : {static_cast<QWidget*>(DBCkbVinculo), static_cast<QWidget*>(DBCkbVendedor),
                           static_cast<QWidget*>(DBEdVlr_FixoMes)})
            w->setEnabled(interno);
    } else if (pagina == PgtoTecnico.Ts)
        pAbrePgto(PgtoTecnico);
    else if (pagina == PgtoMedico.Ts)
        pAbrePgto(PgtoMedico);
    else if (pagina == TsEmpresasLogon)
        pAbreEmpresas(0);
    else if (pagina == TsEmpresasClientes)
        pAbreEmpresas(1);
}

void TFrmCadUsuarios::pAbreEmpresas(int iTipoEmpresa)
{
    if (!CdsUsu_Empresas->Active() || CdsUsu_Empresas->params().isEmpty()
        || CdsUsu_Empresas->params()[0].value.toInt() != fID())
        pAbre(CdsUsu_Empresas, {fID()});
    CdsUsu_Empresas->SetFilter(QStringLiteral("Tipo_Empresa = %1").arg(iTipoEmpresa));
    CdsUsu_Empresas->SetFiltered(true);
    const QStringList colunas = {QStringLiteral("Nome_Empresa"), QStringLiteral("ID_Empresa"), QStringLiteral("Nro_Docto"),
                                 QStringLiteral("Status")};
    const QStringList titulos = {QStringLiteral("Nome"), QStringLiteral("ID"), QStringLiteral("Nº do CNPJ"),
                                 QStringLiteral("Ativa")};
    DBGrid* grade = iTipoEmpresa == 0 ? DBGridEmpresas : DBGridClientes;
    grade->SetColumns(colunas, titulos);
    // "Ativa" reads "Sim" for an active company (Status 0), "Não" for a blocked one.
    grade->SetColumnPickList(QStringLiteral("Status"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    if (iTipoEmpresa == 0) {
        CdsUsu_Empresas->AfterScroll = [this](ClientDataSet&) {
            if (CdsUsu_MedHorario->Tag() == 0)
                pAbreHorario();
        };
        pAbreHorario();
    } else {
        CdsUsu_Empresas->AfterScroll = nullptr;
    }
    pHabEmpresas();
}

void TFrmCadUsuarios::pAbreHorario()
{
    const bool medico = Profissoes.value(0).Ckb && Profissoes[0].Ckb->isChecked();
    if (!CdsUsu_Empresas->Active() || CdsUsu_Empresas->IsEmpty() || !medico) {
        CdsUsu_MedHorario->Close();
        GbHorario->setTitle(QStringLiteral("Dias da Semana e Horário de Atendimento do Médico"));
        pHabEmpresas();
        return;
    }
    pAbre(CdsUsu_MedHorario, {fInteiroDe(CdsUsu_Empresas, "ID_Empresa"), fID()});
    for (const char* hora : {"Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin", "Atend_Hora_Fin"}) {
        if (Field* f = CdsUsu_MedHorario->FindField(QString::fromLatin1(hora))) {
            f->OnGetText = [](Field& campo, QString& texto, bool) {
                const int v = campo.IsNull() ? 0 : campo.AsInteger();
                texto = campo.IsNull() ? QString()
                                       : QStringLiteral("%1:%2").arg(v / 100, 2, 10, QLatin1Char('0')).arg(v % 100, 2, 10, QLatin1Char('0'));
            };
        }
    }
    if (Field* f = CdsUsu_MedHorario->FindField(QStringLiteral("Dia_Semana")))
        f->OnGetText = [](Field& campo, QString& texto, bool) { texto = fDiaSemana(campo.AsInteger()); };
    if (Field* f = CdsUsu_MedHorario->FindField(QStringLiteral("Atende")))
        f->OnGetText = [](Field& campo, QString& texto, bool) {
            texto = !campo.IsNull() && campo.AsInteger() == 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
        };
    DBGridHorario->SetColumns({QStringLiteral("Dia_Semana"), QStringLiteral("Atende"), QStringLiteral("Atend_Hora_Ini"),
                               QStringLiteral("Atend_Inter_Ini"), QStringLiteral("Atend_Inter_Fin"),
                               QStringLiteral("Atend_Hora_Fin")},
                              {QStringLiteral("Dia Semana"), QStringLiteral("Atende"), QStringLiteral("Horário Inicial"),
                               QStringLiteral("Início de Intervalo"), QStringLiteral("Final de Intervalo"),
                               QStringLiteral("Horário Final")});
    // The grid shows every row, not only the current one, through the
    // fields' formats and its pick lists.
    for (const char* hora : {"Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin", "Atend_Hora_Fin"})
        if (Field* f = CdsUsu_MedHorario->FindField(QString::fromLatin1(hora)))
            pFormatoHora(f);
    QStringList dias{QString()};
    for (int dia = 1; dia <= 7; ++dia)
        dias << fDiaSemana(dia);
    DBGridHorario->SetColumnPickList(QStringLiteral("Dia_Semana"), dias);
    DBGridHorario->SetColumnPickList(QStringLiteral("Atende"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    GbHorario->setTitle(QStringLiteral("Dias da Semana e Horário de Atendimento do Médico") + QStringLiteral(" - ")
                        + CdsUsu_Empresas->FieldByName(QStringLiteral("Nome_Empresa"))->AsString());
    pHabEmpresas();
}

void TFrmCadUsuarios::pHabEmpresas()
{
    const bool temParceiro = CdsUsu_Cfg->Active() && fInteiroDe(CdsUsu_Cfg, "ID_Parceiro") > 0;
    const bool logon = fPodeIncluirEmpresas(fTipo(), m_tipoGravado, temParceiro, true) && m_modo == 1;
    const bool clientes = fPodeIncluirEmpresas(fTipo(), m_tipoGravado, temParceiro, false) && m_modo == 1;
    const bool linhas = CdsUsu_Empresas->Active() && !CdsUsu_Empresas->IsEmpty();
    BtnIncluirEmpresa->setEnabled(logon);
    DBGridEmpresas->setEnabled(logon);
    BtnExcluirEmpresa->setEnabled(logon && linhas);
    BtnIncluirCliente->setEnabled(clientes);
    BtnExcluirCliente->setEnabled(clientes && linhas);
    const bool medico = Profissoes.value(0).Ckb && Profissoes[0].Ckb->isChecked();
    const bool semana = CdsUsu_MedHorario->Active() && !CdsUsu_MedHorario->IsEmpty();
    BtnIncluirHorario->setEnabled(medico && BtnExcluirEmpresa->isEnabled() && !semana);
    BtnEditarHorario->setEnabled(semana);
}

void TFrmCadUsuarios::pAlternaEmpresaAtiva(DBGrid* Grid, const QModelIndex& Celula)
{
    if (!Celula.isValid() || Grid->ColumnField(Celula.column()) != CdsUsu_Empresas->FindField(QStringLiteral("Status"))
        || !CdsUsu_Empresas->Active() || CdsUsu_Empresas->IsEmpty())
        return;
    const Field* status = CdsUsu_Empresas->FieldByName(QStringLiteral("Status"));
    const int novo = !status->IsNull() && status->AsInteger() == 0 ? 1 : 0;
    CdsUsu_Empresas->Edit();
    CdsUsu_Empresas->FieldByName(QStringLiteral("Status"))->SetAsInteger(novo);
    CdsUsu_Empresas->Post();
    pAplicaJuntos({CdsUsu_Empresas});
}

void TFrmCadUsuarios::pAcrescentaEscolhidas(int iTipoEmpresa)
{
    // The rows the search dialog returned, each company once.
    ClientDataSet* escolhidos = DM1->CdsTmp;
    escolhidos->First();
    while (!escolhidos->Eof()) {
        const int id = fInteiroDe(escolhidos, "ID_Pessoa");
        if (!CdsUsu_Empresas->Locate(QStringLiteral("ID_Empresa"), id)) {
            CdsUsu_Empresas->Append();
            pAtribui(CdsUsu_Empresas, "ID_Usuario", fID());
            pAtribui(CdsUsu_Empresas, "ID_Empresa", id);
            pAtribui(CdsUsu_Empresas, "Nome_Empresa", escolhidos->FieldByName(QStringLiteral("Nome"))->AsString());
            pAtribui(CdsUsu_Empresas, "Status", 0);
            pAtribui(CdsUsu_Empresas, "Tipo_Empresa", iTipoEmpresa);
            CdsUsu_Empresas->Post();
        }
        escolhidos->Next();
    }
    escolhidos->Close();
}

void TFrmCadUsuarios::BtnIncluirEmpresaClick()
{
    pSalvaAntes();
    const int tipo = fTipo();
    const bool credenciado = tipo == 4 || tipo == 5;
    const vemo::Modulo* m = fModulo(200);
    ClientDataSet* empresas = m->dataSet(*DM1);
    const FiltroPesquisa condicao = credenciado
        ? FiltroPesquisa{QStringLiteral("Pessoa"), fInteiroDe(CdsUsu_Cfg, "ID_Parceiro")}
        : FiltroPesquisa{};
    const QString titulo = credenciado ? QStringLiteral("Parceiro - ") + LbParceiro->text() : QStringLiteral("Empresas");
    if (fPesquisar(200, empresas, condicao, QStringLiteral("Nome"), titulo, 0, 1, 0) != mrOk) {
        empresas->Close();
        Abort();
    }
    CdsUsu_MedHorario->SetTag(1);
    pAcrescentaEscolhidas(0);
    CdsUsu_MedHorario->SetTag(0);
    empresas->Close();
    // The server gives a doctor's new logon company its week.
    pAplicaJuntos({CdsUsu_Empresas});
    pAbreHorario();
}

void TFrmCadUsuarios::BtnExcluirEmpresaClick()
{
    pSalvaAntes();
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        Abort();
    CursorEspera espera;
    // The server deletes the company's week with it.
    CdsUsu_Empresas->Delete();
    pAplicaJuntos({CdsUsu_Empresas});
    pAbreHorario();
}

void TFrmCadUsuarios::BtnIncluirClienteClick()
{
    pSalvaAntes();
    ClientDataSet* clientes = DM1->CdsClientes;
    if (fPesquisar(24, clientes, {}, QStringLiteral("Nome"),
                   QStringLiteral("Empresas Clientes"), 0, 1, 0)
        != mrOk) {
        clientes->Close();
        Abort();
    }
    pAcrescentaEscolhidas(1);
    clientes->Close();
    pAplicaJuntos({CdsUsu_Empresas});
    pHabEmpresas();
}

void TFrmCadUsuarios::BtnExcluirClienteClick()
{
    pSalvaAntes();
    pExcluiSelecionados(CdsUsu_Empresas, DBGridClientes, true);
    pHabEmpresas();
}

void TFrmCadUsuarios::BtnIncluirHorarioClick()
{
    pSalvaAntes();
    pAbreHorario();
    if (CdsUsu_MedHorario->Active() && CdsUsu_MedHorario->IsEmpty()) {
        const int empresa = fInteiroDe(CdsUsu_Empresas, "ID_Empresa");
        for (const DiaAtendimento& d : fSemanaPadrao()) {
            CdsUsu_MedHorario->Append();
            pAtribui(CdsUsu_MedHorario, "ID_Usuario", fID());
            pAtribui(CdsUsu_MedHorario, "ID_Empresa", empresa);
            pAtribui(CdsUsu_MedHorario, "Dia_Semana", d.diaSemana);
            pAtribui(CdsUsu_MedHorario, "Atende", d.atende);
            pAtribui(CdsUsu_MedHorario, "Atend_Hora_Ini", d.horaIni);
            pAtribui(CdsUsu_MedHorario, "Atend_Inter_Ini", d.interIni);
            pAtribui(CdsUsu_MedHorario, "Atend_Inter_Fin", d.interFin);
            pAtribui(CdsUsu_MedHorario, "Atend_Hora_Fin", d.horaFin);
            pAtribui(CdsUsu_MedHorario, "Atend_Intervalo", d.intervalo);
            pAtribui(CdsUsu_MedHorario, "Atend_Max_Manha", d.maxManha);
            pAtribui(CdsUsu_MedHorario, "Atend_Max_Tarde", d.maxTarde);
            pAtribui(CdsUsu_MedHorario, "Status", 0);
            pAtribui(CdsUsu_MedHorario, "ID_Usu_Cad", fIDUsuarioLogado());
            CdsUsu_MedHorario->Post();
        }
        pAplicaJuntos({CdsUsu_MedHorario});
    }
    pAbreHorario();
}

void TFrmCadUsuarios::BtnEditarHorarioClick()
{
    pSalvaAntes();
    TFrmCadUsu_MedHorario janela(CdsUsu_MedHorario, this);
    ShowModal(&janela);
    pHabEmpresas();
}

// --- The pay tables ------------------------------------------------------------------------------

void TFrmCadUsuarios::pAbrePgto(PaginaPgto& p)
{
    const int id = fID();
    pAbre(p.Cds, {id > 0 ? id : -1});
    const bool tecnico = &p == &PgtoTecnico;
    QStringList colunas = {QStringLiteral("ID_Produto"), QStringLiteral("DscProduto")};
    QStringList titulos = {QStringLiteral("ID"), QStringLiteral("Descrição")};
    if (tecnico) {
        colunas << QStringLiteral("Vlr_TSeg") << QStringLiteral("Qtde_Coberto") << QStringLiteral("Vlr_Pacote");
        titulos << QStringLiteral("Valor Serviço") << QStringLiteral("Quantidade Coberto no Pacote")
                << QStringLiteral("Valor Pacote");
    } else {
        colunas << QStringLiteral("Vlr_Interno") << QStringLiteral("Vlr_Externo");
        titulos << QStringLiteral("Valor Interno") << QStringLiteral("Valor Externo");
    }
    for (int i = 0; i < colunas.size(); ++i) {
        if (Field* f = p.Cds->FindField(colunas[i])) {
            f->SetDisplayLabel(titulos[i]);
            if (colunas[i].startsWith(QLatin1String("Vlr_")))
                f->SetDisplayFormat(QStringLiteral("#,##0.00"));
        }
    }
    p.DBGridPgto->SetColumns(colunas, titulos);
    pHabPgto(p);
}

void TFrmCadUsuarios::pHabPgto(PaginaPgto& p)
{
    const bool linhas = p.Cds->Active() && !p.Cds->IsEmpty();
    p.BtnEditar->setEnabled(linhas);
    p.BtnExcluir->setEnabled(linhas);
    if (&p != &PgtoTecnico)
        return;
    // The package totals of every row of the table.
    int quantidade = 0;
    double valor = 0;
    if (p.Cds->Active()) {
        const int iQtde = p.Cds->FieldByName(QStringLiteral("Qtde_Coberto"))->Index();
        const int iValor = p.Cds->FieldByName(QStringLiteral("Vlr_Pacote"))->Index();
        for (int i = 0; i < p.Cds->RecordCount(); ++i) {
            quantidade += p.Cds->valueAt(i, iQtde).toInt();
            const QVariant v = p.Cds->valueAt(i, iValor);
            valor += v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble() : v.toDouble();
        }
    }
    EdQtde_Pacote->setText(QString::number(quantidade));
    EdVlr_Pacote->setText(formatFloat(QStringLiteral("#,##0.00"), valor));
}

void TFrmCadUsuarios::BtnIncluirPgtoClick(PaginaPgto& p)
{
    pSalvaAntes();
    const bool tecnico = &p == &PgtoTecnico;
    ClientDataSet* produtos = DM1->CdsProdutos;
    if (fPesquisar(4, produtos,
                   tecnico ? FiltroPesquisa{QStringLiteral("Servicos")} : FiltroPesquisa{},
                   QStringLiteral("Descrição"),
                   tecnico ? QStringLiteral("Serviços e Produtos") : QStringLiteral("Procedimentos"), 0, 1, 0)
        != mrOk) {
        produtos->Close();
        Abort();
    }
    if (!p.Cds->Active())
        pAbrePgto(p);
    // The rows the search dialog returned, each product once.
    ClientDataSet* escolhidos = DM1->CdsTmp;
    escolhidos->First();
    while (!escolhidos->Eof()) {
        const int id = fInteiroDe(escolhidos, "ID_Produto");
        if (!p.Cds->Locate(QStringLiteral("ID_Produto"), id)) {
            p.Cds->Append();
            pAtribui(p.Cds, "ID_Usuario", fID());
            pAtribui(p.Cds, "ID_Produto", id);
            pAtribui(p.Cds, "DscProduto", escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString());
            for (const char* valor : tecnico ? std::initializer_list<const char*>{"Vlr_TSeg", "Vlr_Pacote"}
                                             : std::initializer_list<const char*>{"Vlr_Interno", "Vlr_Externo"})
                pAtribui(p.Cds, valor, 0);
            pAtribui(p.Cds, "Status", 0);
            pAtribui(p.Cds, "ID_Usu_Cad", fIDUsuarioLogado());
            p.Cds->Post();
        }
        escolhidos->Next();
    }
    escolhidos->Close();
    produtos->Close();
    pAplicaJuntos({p.Cds});
    pHabPgto(p);
}

void TFrmCadUsuarios::BtnEditarPgtoClick(PaginaPgto& p)
{
    pSalvaAntes();
    if (&p == &PgtoTecnico) {
        TFrmCadUsu_PgtoTSeg janela(p.Cds, this);
        ShowModal(&janela);
    } else {
        TFrmCadUsu_PgtoMed janela(p.Cds, this);
        ShowModal(&janela);
    }
    pHabPgto(p);
}

void TFrmCadUsuarios::BtnExcluirPgtoClick(PaginaPgto& p)
{
    pSalvaAntes();
    pExcluiSelecionados(p.Cds, p.DBGridPgto, true);
    pHabPgto(p);
}

void TFrmCadUsuarios::BtnAlterarSenhaClick()
{
    if (BtnAlterarSenha->text() == kAlterarSenha) {
        BtnAlterarSenha->setText(kConfirmaSenha);
        for (QLineEdit* e : {EdSenha, EdNova_Senha, EdConfirma_Senha})
            e->clear();
        pHabSenha();
        (fProprioRegistro() ? EdSenha : EdNova_Senha)->setFocus();
        return;
    }
    const bool propria = fProprioRegistro();
    if (propria && EdSenha->text().isEmpty()) {
        EdSenha->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da senha atual."));
    }
    if (EdNova_Senha->text().isEmpty()) {
        EdNova_Senha->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da nova senha."));
    }
    if (EdConfirma_Senha->text().isEmpty()) {
        EdConfirma_Senha->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório confirmar a nova senha."));
    }
    if (EdNova_Senha->text() != EdConfirma_Senha->text()) {
        EdConfirma_Senha->setFocus();
        MsgBoxAbort(QStringLiteral("A senha não foi confirmada corretamente. Certifique-se de que a senha coincide "
                                   "exatamente com senha de confirmação."));
    }
    {
        CursorEspera espera;
        TDMUsuariosClient servidor(DM1->SQLConn);
        if (propria) {
            // The server checks the current password, as the login does.
            const QString login = DM1->CdsUsuConn->FieldByName(QStringLiteral("Usuario"))->AsString();
            if (!servidor.fAltera_Senha(login, EdSenha->text().trimmed(), EdNova_Senha->text())) {
                EdSenha->setFocus();
                MsgBoxAbort(QStringLiteral("Senha atual não confere."));
            }
        } else {
            servidor.fDefine_Senha(fID(), EdNova_Senha->text());
        }
    }
    BtnAlterarSenha->setText(kAlterarSenha);
    for (QLineEdit* e : {EdSenha, EdNova_Senha, EdConfirma_Senha})
        e->clear();
    pHabSenha();
    MsgBox(QStringLiteral("Nova senha definida com sucesso."));
}

void TFrmCadUsuarios::BtnLiberaAlteracaoClick()
{
    const bool liberar = BtnLiberaAlteracao->text() == QStringLiteral("Libera alteração");
    DBEdNome->setReadOnly(!liberar);
    SetReadOnlyLook(DBEdNome, !liberar);
    BtnLiberaAlteracao->setText(liberar ? QStringLiteral("Proteger Campos") : QStringLiteral("Libera alteração"));
    BtnLiberaAlteracao->setToolTip(liberar ? QStringLiteral("Protege os campos liberados para alteração.")
                                           : QStringLiteral("Libera os campos protegidos para alteração."));
}

void TFrmCadUsuarios::BtnControleAcessoClick()
{
    AbreControleAcesso(this, fID(), false);
}

void TFrmCadUsuarios::pAntesConfirmar()
{
    ClientDataSet* ds = Cadastro();
    pLoginCredenciado();
    // The login typed goes to the login settings; any change of a satellite
    // is a change of the user, checked and saved with it.
    if (CdsUsu_Cfg->Active() && EdUsuario->text() != CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->AsString()) {
        pEdita(CdsUsu_Cfg);
        CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->SetAsString(EdUsuario->text());
        pEdita(ds);
        ds->FieldByName(QStringLiteral("Usuario_Login"))->SetAsString(EdUsuario->text());
    }
    for (ClientDataSet* s : {CdsUsu_Cfg, CdsPess_Fisica, CdsPess_Obs, CdsProf_Cfg, CdsUsu_Ad}) {
        if (s->Active() && (s->IsEditing() || s->ChangeCount() > 0))
            pEdita(ds);
    }
    if (m_modo != 1 && !EdSenha->text().isEmpty())
        pEdita(ds);
}

void TFrmCadUsuarios::pLoginCredenciado()
{
    // An accredited user without login (type 4) gets one made of the
    // initials of the name and the user's id, when the supervisor changed
    // the type to it; a new person has an id only after the first save.
    const int id = fID();
    if (!RgTipo->isEnabled() || fTipo() != 4 || fTipo() == Tag(RgTipo) || id <= 0 || !CdsUsu_Cfg->Active())
        return;
    const QString nome = Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString();
    EdUsuario->setText(fIniciais(nome) + QString::number(id));
}

void TFrmCadUsuarios::pContaPortal()
{
    // An accredited user with login or an accountant gets the login of his
    // portal account (found by the CPF or created at the gateway) when the
    // supervisor changed the type to one of these.
    const int tipo = fTipo();
    if (!RgTipo->isEnabled() || (tipo != 5 && tipo != 6) || tipo == Tag(RgTipo) || !CdsUsu_Cfg->Active())
        return;
    ClientDataSet* ds = Cadastro();
    DadosContaPortal dados;
    dados.CPF = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    dados.Nome = DBEdNome->text();
    dados.Fantasia = ds->FieldByName(QStringLiteral("Fantasia"))->AsString();
    dados.Fone = ds->FieldByName(QStringLiteral("Fone1"))->AsString();
    dados.Email = ds->FieldByName(QStringLiteral("Email"))->AsString();
    ContaPortal conta;
    try {
        CursorEspera espera;
        conta = fContaPortalqRTN(dados);
    } catch (const Exception& e) {
        // Only Cancelar remains.
        BtnOk->setEnabled(false);
        if (e.message() == QStringLiteral("Servidor não conectado."))
            throw;
        // The cause as the gateway gave it, not turned into a database error
        // (those are shown in capitals).
        MsgBoxAbort(QStringLiteral("Não possível gravar o Usuário na base de dados do VemoNet®.\r") + e.message());
    }
    if (!conta.Senha.isEmpty()) {
        MsgBox(QStringLiteral("Conta do VemoNet® criada para %1.\rUsuário: %2\rSenha provisória: %3\r"
                              "Anote a senha e entregue-a ao usuário: ela não será mostrada de novo e deverá ser "
                              "trocada no primeiro acesso.")
                   .arg(dados.Nome, conta.Usuario, conta.Senha));
    }
    EdUsuario->setText(conta.Usuario);
    pEdita(CdsUsu_Cfg);
    CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->SetAsString(conta.Usuario);
    ds->FieldByName(QStringLiteral("Usuario_Login"))->SetAsString(conta.Usuario);
}

void TFrmCadUsuarios::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    ValidacaoUsuario v;
    v.tipo = fTipo();
    v.login = EdUsuario->text();
    v.loginLembrado = m_loginLembrado;
    v.senha = EdSenha->text();
    v.senhaExigida = m_modo != 1;
    v.senhaExpira = fInteiroDe(CdsUsu_Cfg, "Senha_Expira", 1) == 0;
    v.temExpiracao = !CdsUsu_Cfg->FieldByName(QStringLiteral("Dta_Expiracao"))->IsNull();
    v.parceiro = DBEdID_Parceiro->text();
    v.cpf = ds->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    v.cpfLembrado = m_cpfLembrado;
    v.responsavelTreinamento = fInteiroDe(CdsPess_Fisica, "indTreiCapProf", 1) == 0;
    v.idCBO = fInteiroDe(CdsPess_Fisica, "ID_CBO");
    v.formacao = CdsPess_Obs->Active() ? CdsPess_Obs->FieldByName(QStringLiteral("formProf"))->AsString() : QString();
    v.codPais = fInteiroDe(CdsPess_Fisica, "Cod_Pais");
    const int id = fID();
    const FalhaUsuario f = fValidaUsuario(v, [id](const QString& login) {
        TServerMethodsClient servidor(DM1->SQLConn);
        const QString outro = servidor.fExisteCadastro(QStringLiteral("TDMUsuarios"), QStringLiteral("DspUsu_Cfg"),
                                                       QStringLiteral("Usuario"), login, QStringLiteral("ID_Usuario"));
        if (outro.isEmpty() || outro.toInt() == id)
            return QString();
        return fRetornaCampo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = %1").arg(outro.toInt()),
                             QStringLiteral("Nome"));
    });
    if (f.mensagem.isEmpty()) {
        pContaPortal();
        // A CPF that no other person holds as settled becomes the person's own.
        const QString cpf = v.cpf;
        if (!cpf.isEmpty() && cpf != m_cpfLembrado && fInteiroDe(ds, "NroDocto_Obrig") == 1) {
            ClientDataSet achados;
            pExecPesq_UsuarioCPF(&achados, cpf);
            if (achados.IsEmpty())
                ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->SetAsInteger(0);
        }
        return;
    }
    QWidget* alvo = nullptr;
    switch (f.alvo) {
    case AlvoUsuario::Login: alvo = EdUsuario; break;
    case AlvoUsuario::Senha: alvo = EdSenha; break;
    case AlvoUsuario::Expiracao: alvo = DtpDta_Expiracao; break;
    case AlvoUsuario::Parceiro: alvo = DBEdID_Parceiro; break;
    case AlvoUsuario::CPF: alvo = DBEdNro_Docto; break;
    case AlvoUsuario::CBO: alvo = EdCod_CBO; break;
    case AlvoUsuario::Formacao: alvo = DBMemoformProf; break;
    case AlvoUsuario::Pais: alvo = CmbCod_Pais; break;
    case AlvoUsuario::Nenhum: break;
    }
    if (f.alvo == AlvoUsuario::Pais)
        PgcUsuarios->setCurrentWidget(TsDadosPessoais);
    else if (alvo && f.alvo != AlvoUsuario::Expiracao && f.alvo != AlvoUsuario::CPF)
        PgcUsuarios->setCurrentWidget(TsGeral);
    if (f.alvo == AlvoUsuario::CBO || f.alvo == AlvoUsuario::Formacao)
        PgcProfissional->setCurrentWidget(TsFormacao);
    if (alvo)
        alvo->setFocus();
    MsgBoxAbort(f.mensagem);
}

void TFrmCadUsuarios::pRegistroSalvo()
{
    if (m_modo == 0 && fTipo() == 4) {
        pLoginCredenciado();
        if (EdUsuario->text() != CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->AsString()) {
            pEdita(CdsUsu_Cfg);
            CdsUsu_Cfg->FieldByName(QStringLiteral("Usuario"))->SetAsString(EdUsuario->text());
            CdsUsu_Cfg->Post();
            pAplicaJuntos({CdsUsu_Cfg});
        }
    }
    // A new login's password, given by the supervisor; the user changes it
    // at the first login.
    if (m_modo != 1 && !EdSenha->text().isEmpty() && fRegraTipoUsuario(fTipo()).loginObrigatorio) {
        TDMUsuariosClient servidor(DM1->SQLConn);
        servidor.fDefine_Senha(fID(), EdSenha->text());
    }
    m_modo = 1;
    EdSenha->clear();
    m_cpfLembrado = Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    pHabDBEditLabel(DBEdNro_Docto, LbCPFMarca, qint16(fInteiroDe(Cadastro(), "NroDocto_Obrig")), true);
    m_loginLembrado = fNormalizaLogin(EdUsuario->text());
    m_tipoGravado = fTipo();
    SetTag(RgTipo, m_tipoGravado);
    // Only the logged user's own reminder switch is the logged user's.
    const int lembrete = fInteiroDe(CdsUsu_Cfg, "Lemb_Compromisso", 1);
    if (lembrete != m_lembCompromisso && fProprioRegistro()) {
        ClientDataSet* conn = DM1->CdsUsuConn;
        if (Field* f = conn->FindField(QStringLiteral("Lemb_Compromisso"))) {
            conn->Edit();
            f->SetAsInteger(lembrete);
            conn->Post();
            pRearmaLembretes();
        }
    }
    m_lembCompromisso = lembrete;
    pHabSenha();
    pPaginasVisiveis();
}

// --- The doctor's day --------------------------------------------------------------------------

TFrmCadUsu_MedHorario::TFrmCadUsu_MedHorario(ClientDataSet* Cds, QWidget* parent) : FormBase(parent), m_cds(Cds)
{
    setObjectName(QStringLiteral("FrmCadUsu_MedHorario"));
    SetCaption(QStringLiteral("Dias da Semana e Horário de Atendimento do Médico"));
    DsHorario = new DataSource(Cds, this);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->setVerticalSpacing(2);
    int linha = 0;
    const auto rotulo = [&](const char* nome, const QString& texto) {
        grade->addWidget(MakeLabel(dados, nome, texto), linha, 0);
    };
    rotulo("LbDia", QStringLiteral("Dia Semana"));
    EdDia = MakeNamed<QLineEdit>(dados, "EdDia");
    EdDia->setReadOnly(true);
    SetReadOnlyLook(EdDia, true);
    grade->addWidget(EdDia, linha++, 1);
    rotulo("LbAtende", QStringLiteral("Atende Nesse Dia"));
    CmbAtende = MakeNamed<DBIndexComboBox>(dados, "CmbAtende");
    CmbAtende->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    CmbAtende->setDataSource(DsHorario);
    CmbAtende->setDataField(QStringLiteral("Atende"));
    grade->addWidget(CmbAtende, linha++, 1);
    const auto numero = [&](const char* nomeRotulo, const QString& texto, const char* nome, const char* campo) {
        rotulo(nomeRotulo, texto);
        auto* e = MakeNamed<DBEdit>(dados, nome);
        e->setDataSource(DsHorario);
        e->setDataField(QString::fromLatin1(campo));
        grade->addWidget(e, linha++, 1);
        return e;
    };
    DBEdHora_Ini = numero("LbHora_Ini", QStringLiteral("Horário Inicial"), "DBEdHora_Ini", "Atend_Hora_Ini");
    DBEdInter_Ini = numero("LbInter_Ini", QStringLiteral("Início de Intervalo"), "DBEdInter_Ini", "Atend_Inter_Ini");
    DBEdInter_Fin = numero("LbInter_Fin", QStringLiteral("Final de Intervalo"), "DBEdInter_Fin", "Atend_Inter_Fin");
    DBEdHora_Fin = numero("LbHora_Fin", QStringLiteral("Horário Final"), "DBEdHora_Fin", "Atend_Hora_Fin");
    DBEdIntervalo = numero("LbIntervalo", QStringLiteral("Intervalo Entre os Atendimentos"), "DBEdIntervalo",
                           "Atend_Intervalo");
    DBEdMax_Manha = numero("LbMax_Manha", QStringLiteral("Quantidade Máxima de Funcionários que poderão ser Agendados pela Manhã"),
                           "DBEdMax_Manha", "Atend_Max_Manha");
    DBEdMax_Tarde = numero("LbMax_Tarde", QStringLiteral("Quantidade Máxima de Funcionários que poderão ser Agendados a Tarde"),
                           "DBEdMax_Tarde", "Atend_Max_Tarde");
    DBEdEncaixes = numero("LbEncaixes", QStringLiteral("Permitir Encaixes no Agendamento"), "DBEdEncaixes", "Encaixes");
    const PainelCadastro painel = fJanelaLinha(this, dados);
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { pConfirmar(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(560, 420);
}

void TFrmCadUsu_MedHorario::FormShow()
{
    EdDia->setText(fDiaSemana(fInteiroDe(m_cds, "Dia_Semana")));
}

void TFrmCadUsu_MedHorario::pConfirmar()
{
    if (m_cds->IsEditing()) {
        DiaAtendimento d;
        d.diaSemana = fInteiroDe(m_cds, "Dia_Semana");
        d.atende = fInteiroDe(m_cds, "Atende", 1);
        d.horaIni = fInteiroDe(m_cds, "Atend_Hora_Ini");
        d.interIni = fInteiroDe(m_cds, "Atend_Inter_Ini");
        d.interFin = fInteiroDe(m_cds, "Atend_Inter_Fin");
        d.horaFin = fInteiroDe(m_cds, "Atend_Hora_Fin");
        d.intervalo = fInteiroDe(m_cds, "Atend_Intervalo");
        d.maxManha = fInteiroDe(m_cds, "Atend_Max_Manha");
        d.maxTarde = fInteiroDe(m_cds, "Atend_Max_Tarde");
        const QString erro = fConfereHorario(d);
        if (!erro.isEmpty())
            MsgBoxAbort(erro);
        m_cds->Post();
    }
    pAplicaJuntos({m_cds});
    done(mrOk);
}

// --- The rows of the pay tables --------------------------------------------------------------------

TFrmCadUsu_Pgto::TFrmCadUsu_Pgto(ClientDataSet* Cds, const char* nome, const QString& titulo,
                                 const QString& rotuloProduto, QWidget* parent)
    : FormBase(parent), m_cds(Cds)
{
    setObjectName(QString::fromLatin1(nome));
    SetCaption(titulo);
    DsPgto = new DataSource(Cds, this);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    m_grade = new QGridLayout(dados);
    m_grade->setVerticalSpacing(2);
    m_grade->addWidget(MakeLabel(dados, "LbID_Produto", QStringLiteral("ID")), 0, 0);
    m_grade->addWidget(MakeLabel(dados, "LbDscProduto", rotuloProduto), 0, 1);
    EdID_Produto = MakeNamed<QLineEdit>(dados, "EdID_Produto");
    EdDscProduto = MakeNamed<QLineEdit>(dados, "EdDscProduto");
    for (QLineEdit* e : {EdID_Produto, EdDscProduto}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_grade->addWidget(EdID_Produto, 1, 0);
    m_grade->addWidget(EdDscProduto, 1, 1);
    m_grade->setColumnStretch(1, 1);
    m_linha = 2;
    const PainelCadastro painel = fJanelaLinha(this, dados);
    EdUsu_Cad = painel.EdUsu_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { pConfirmar(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(520, 300);
}

DBEdit* TFrmCadUsu_Pgto::Valor(const char* nomeRotulo, const QString& texto, const char* nome, const char* campo,
                               QWidget* pai)
{
    QWidget* dono = pai ? pai : EdDscProduto->parentWidget();
    auto* e = MakeNamed<DBEdit>(dono, nome);
    e->setDataSource(DsPgto);
    e->setDataField(QString::fromLatin1(campo));
    if (!pai) {
        m_grade->addWidget(MakeLabel(dono, nomeRotulo, texto), m_linha++, 0, 1, 2);
        m_grade->addWidget(e, m_linha++, 0);
    }
    return e;
}

void TFrmCadUsu_Pgto::FormShow()
{
    CursorEspera espera;
    EdID_Produto->setText(m_cds->FieldByName(QStringLiteral("ID_Produto"))->AsString());
    EdDscProduto->setText(m_cds->FieldByName(QStringLiteral("DscProduto"))->AsString());
    if (m_cds->IsEditing()) {
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        pMostraAuditoria(m_cds, EdUsu_Cad, EdDta_Cad);
    }
}

void TFrmCadUsu_Pgto::pConfirmar()
{
    if (m_cds->IsEditing()) {
        pValidaCamposObrigatorios(m_cds);
        pConfereLinha();
    }
    pConfirmaLinha(m_cds);
    done(mrOk);
}

bool TFrmCadUsu_Pgto::FormCloseQuery()
{
    return fPodeFecharLinha(m_cds);
}

void TFrmCadUsu_Pgto::FormClose()
{
    pDescartaLinha(m_cds);
}

TFrmCadUsu_PgtoTSeg::TFrmCadUsu_PgtoTSeg(ClientDataSet* Cds, QWidget* parent)
    : TFrmCadUsu_Pgto(Cds, "FrmCadUsu_PgtoTSeg", QStringLiteral("Tabela de Serviços"), QStringLiteral("Serviço"), parent)
{
    DBEdVlr_TSeg = Valor("LbVlr_TSeg", QStringLiteral("Valor do Serviço"), "DBEdVlr_TSeg", "Vlr_TSeg");
    auto* pacote = MakeNamed<QGroupBox>(EdDscProduto->parentWidget(), "GbPacote");
    pacote->setTitle(QStringLiteral("Pacote"));
    auto* grade = new QGridLayout(pacote);
    grade->addWidget(MakeLabel(pacote, "LbQtde_Coberto", QStringLiteral("Quantidade Coberto no Pacote")), 0, 0);
    grade->addWidget(MakeLabel(pacote, "LbVlr_Pacote", QStringLiteral("Valor do Pacote")), 0, 1);
    DBEdQtde_Coberto = Valor(nullptr, {}, "DBEdQtde_Coberto", "Qtde_Coberto", pacote);
    DBEdVlr_Pacote = Valor(nullptr, {}, "DBEdVlr_Pacote", "Vlr_Pacote", pacote);
    grade->addWidget(DBEdQtde_Coberto, 1, 0);
    grade->addWidget(DBEdVlr_Pacote, 1, 1);
    m_grade->addWidget(pacote, m_linha++, 0, 1, 2);
}

void TFrmCadUsu_PgtoTSeg::pConfereLinha()
{
    const QString erro = fConferePgtoTSeg(m_cds->FieldByName(QStringLiteral("Vlr_TSeg"))->AsFloat(),
                                          fInteiroDe(m_cds, "Qtde_Coberto"));
    if (!erro.isEmpty()) {
        DBEdQtde_Coberto->setFocus();
        MsgBoxAbort(erro);
    }
}

TFrmCadUsu_PgtoMed::TFrmCadUsu_PgtoMed(ClientDataSet* Cds, QWidget* parent)
    : TFrmCadUsu_Pgto(Cds, "FrmCadUsu_PgtoMed", QStringLiteral("Tabela de Procedimentos"),
                      QStringLiteral("Procedimento"), parent)
{
    DBEdVlr_Interno = Valor("LbVlr_Interno", QStringLiteral("Valor do Atendimento Realizado Interno"),
                            "DBEdVlr_Interno", "Vlr_Interno");
    DBEdVlr_Externo = Valor("LbVlr_Externo", QStringLiteral("Valor do Atendimento Realizado Externo"),
                            "DBEdVlr_Externo", "Vlr_Externo");
}

bool TFrmCadUsu_MedHorario::FormCloseQuery()
{
    if (m_cds->Active() && (m_cds->IsEditing() || m_cds->ChangeCount() > 0))
        return fVerificaAlteracoes(m_cds, false);
    return true;
}

void TFrmCadUsu_MedHorario::FormClose()
{
    if (m_cds->IsEditing())
        m_cds->Cancel();
    m_cds->CancelUpdates();
}

} // namespace vemo

#include "moc_UCadUsuarios.cpp"
