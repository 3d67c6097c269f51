#include "UCadParceiros.h"

#include "UCliListas.h"
#include "UContratosRegras.h"
#include "UPessoaRegras.h"
#include "URegrasClientes.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGatewayContrato.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QDateEdit>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

constexpr qint16 kModuloParceiros = 19;
constexpr qint16 kRecursoCredenciamento = 1; // "Aba Credenciamento"
constexpr qint16 kRecursoPrestadora = 2;     // "Aba Prestadora - Parâmetros"
const QString kFmtMesParceiro = QStringLiteral("MM/yyyy");

bool fRecursoParceiro(qint16 iRecurso, qint16 iOperacao, bool bMensagem)
{
    return fPermissao(1, kModuloParceiros, iRecurso, nivRecurso, iOperacao, bMensagem, bMensagem);
}

bool fTemLinhasParceiro(const ClientDataSet* ds)
{
    return ds->Active() && !ds->IsEmpty();
}

bool fMarcadoParceiro(const ClientDataSet* Cfg, const char* sCampo)
{
    const Field* f = Cfg->Active() ? Cfg->FindField(QString::fromLatin1(sCampo)) : nullptr;
    return f && !f->IsNull() && f->AsInteger() == 0;
}

ClientDataSet* fListaParceiro(QObject* Dono, const char* sNome)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    return ds;
}

DBIndexComboBox* fEscolhaParceiro(PaginaCadastro& p, const char* sRotulo, const QString& sTexto, const char* sNome,
                          DataSource* Ds, const char* sCampo, int iLinha, int iColuna, const QStringList& Itens)
{
    auto* c = p.campo<DBIndexComboBox>(sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna);
    c->addItems(Itens);
    return c;
}

DBLookupComboBox* fLookupParceiro(PaginaCadastro& p, const char* sRotulo, const QString& sTexto, const char* sNome,
                          DataSource* Ds, const char* sCampo, int iLinha, int iColuna, int iColunas,
                          ClientDataSet* Lista, const char* sChave, const char* sNome_)
{
    return fLigaLista(p.campo<DBLookupComboBox>(sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna, iColunas), Lista,
                      sChave, sNome_);
}

// A lookup list holding only the current value until its first drop-down.
void pListaAtualParceiro(ClientDataSet* Lista, const QString& sSQL, int iID)
{
    pRetornaDataSetServer(Lista, sSQL.arg(iID > 0 ? iID : -1));
}

const QString kSQLEmpresasParceiro = QStringLiteral(
    "SELECT E.ID_Pessoa AS ID_EmpServMed, E.Nome AS Nome_EmpServMed, E.Nro_Docto AS Nro_DoctoServMed FROM Pessoas E"
    " WHERE E.Empresa > 0");
const QString kSQLContasParceiro = QStringLiteral(
    "SELECT * FROM (SELECT B.Cod_Banco, CAST(B.Nome || '  ' || COALESCE(CB.Cta_Numero, '') || ' - '"
    " || COALESCE(CB.Cta_Digito, '') AS varchar(62)) AS Dsc_CtaServMed, CB.ID_CtaBancaria AS ID_CtaServMed,"
    " CB.ID_CtaBancaria, CB.Status FROM Bancos B INNER JOIN Cta_Bancarias CB ON CB.Cod_Banco = B.Cod_Banco) CB");

} // namespace

TFrmCadParceiros::TFrmCadParceiros(QWidget* parent)
    : TFrmCadPessoaJuridica(kModuloParceiros, "Parceiro", DM1->DMParceiros, parent)
{
    setObjectName(QStringLiteral("FrmCadParceiros"));
    SetCaption(QStringLiteral("Vemo® q5 - Parceiros"));
    CdsParc_Cfg = fSatelite("CdsParc_Cfg", "DspParc_Cfg");
    CdsParc_Obs = fSatelite("CdsParc_Obs", "DspParc_Obs");
    CdsFor_Produtos = fSatelite("CdsFor_Produtos", "DspFor_Produtos");
    CdsParc_Produtos = fSatelite("CdsParc_Produtos", "DpsParc_Produtos");
    CdsCli_Ad = fSatelite("CdsCli_Ad", "DspCli_Ad");
    CdsCli_Obs = fSatelite("CdsCli_Obs", "DspCli_Obs");
    CdsCli_Contratos = fSatelite("CdsCli_Contratos", "DsplCli_Contratos");
    CdsPess_Certs = fSatelite("CdsPess_Certs", "DspPess_Certs");
    DsParc_Cfg = new DataSource(CdsParc_Cfg, this);
    DsParc_Obs = new DataSource(CdsParc_Obs, this);
    DsCli_Ad = new DataSource(CdsCli_Ad, this);
    DsCli_Obs = new DataSource(CdsCli_Obs, this);
    DsCli_Contratos = new DataSource(CdsCli_Contratos, this);
    CdsContatosLista = fListaParceiro(this, "CdsContatosLista");
    CdsRespTecnico = fListaParceiro(this, "CdsRespTecnico");
    CdsTabPrecos = fListaParceiro(this, "CdsTabPrecos");
    CdsEmpresas = fListaParceiro(this, "CdsEmpresas");
    CdsContas = fListaParceiro(this, "CdsContas");
    // Saved with the partner in one transaction, in this order.
    AdicionaDetalhe(CdsParc_Obs, QStringLiteral("ID_Parceiro"));
    AdicionaDetalhe(CdsParc_Cfg, QStringLiteral("ID_Parceiro"));
    AdicionaDetalhe(CdsCli_Contratos, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsCli_Ad, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsCli_Obs, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsFor_Produtos, QStringLiteral("ID_Fornecedor"));
    AdicionaDetalhe(CdsParc_Produtos, QStringLiteral("ID_Parceiro"));
    AdicionaDetalhe(CdsPess_Certs, QStringLiteral("ID_Pessoa"));
    // The price lists change under their resource's rights, and take rows
    // only from the product search (the list's Tag holds the product added).
    for (auto [lista, recurso] : {std::pair{CdsFor_Produtos, kRecursoCredenciamento},
                                  std::pair{CdsParc_Produtos, kRecursoPrestadora}}) {
        const qint16 r = recurso;
        lista->BeforeInsert = [r](ClientDataSet& d) {
            if (d.Tag() == 0)
                Abort();
            fRecursoParceiro(r, opIncluir, true);
        };
        lista->BeforeEdit = [r](ClientDataSet&) { fRecursoParceiro(r, opAlterar, true); };
        lista->BeforeDelete = [r](ClientDataSet&) { fRecursoParceiro(r, opExcluir, true); };
        lista->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Empresa"))->SetValue(DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->Value());
            if (IDPessoa() > 0)
                d.FieldByName(d.params()[d.params().count() - 1].name)->SetAsInteger(IDPessoa());
        };
    }
    // A new contract row takes its key from the server, and the settings name it.
    CdsCli_Contratos->BeforePost = [this](ClientDataSet& d) {
        Field* id = d.FieldByName(QStringLiteral("ID_Contrato"));
        if (!id->IsNull())
            return;
        id->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Contrato")));
        d.FieldByName(QStringLiteral("ID_ContratoSub"))->SetValue(id->Value());
        if (!CdsCli_Ad->IsEditing())
            CdsCli_Ad->Edit();
        CdsCli_Ad->FieldByName(QStringLiteral("ID_Contrato"))->SetValue(id->Value());
    };
    // The partner's contract row, however it comes to be made (the first
    // change of a data-aware control appends it too), starts with its
    // defaults.
    CdsCli_Contratos->AfterInsert = [this](ClientDataSet& d) { pNovoContrato(d); };

    pCriaIdentificacao();
    PgcParceiro = Controle<QTabWidget>("PgcParceiro", 2, 0, 5);
    pCriaGeral();
    pCriaCredenciamento();
    pCriaPrestParametros();
    pCriaPrestFinanceiro();
    pCriaPrestClientes();
    pCriaESocial();
    // The partner's own captions over those of the shared company form.
    for (const auto& [rotulo, texto] :
         {std::pair{"LbNome", QStringLiteral("Nome")}, std::pair{"LbEndereco", QStringLiteral("Logradouro")},
          std::pair{"LbEnd_Nro", QStringLiteral("Número")}, std::pair{"LbFone2", QStringLiteral("Telefone 2")}})
        findChild<QLabel*>(QString::fromLatin1(rotulo))->setText(texto);
    PgcGeral->setTabText(PgcGeral->indexOf(TbsObservacao), QStringLiteral("Observação"));
    DBEdCCM_NIT->setToolTip(QStringLiteral("Cadastro de Contribuinte Mobiliários "));
    // Whichever row of the save goes first carries the last charge.
    for (ClientDataSet* d : Detalhes())
        d->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = fComandoGravacao(); };
    ConnectGuarded(PgcParceiro, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });
    ConnectGuarded(PgcGeral, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });
    resize(1040, kMaxFormHeight);
}

// --- Pages ---------------------------------------------------------------------------------------

void TFrmCadParceiros::pCriaGeral()
{
    PaginaCadastro p(PgcParceiro, "TbsGeral", QStringLiteral("Geral"));
    TbsGeral = p.widget();
    pCriaEndereco(p, 0);
    pCriaAtividade(p, 5, false);
    DBEdcodCNES = p.campo<DBEdit>("LbcodCNES", QStringLiteral("Código CNES"), "DBEdcodCNES", DsPess_Juridica, "codCNES",
                                  5, 2);
    DBEdcodCNES->setToolTip(QStringLiteral("Cadastro Nacional de Estabelecimento de Saúde"));
    Controles->pLigaFones({DBEdcodCNES});
    auto* tipo = MakeNamed<QGroupBox>(TbsGeral, "GbxTipoParceiro");
    tipo->setTitle(QStringLiteral("Tipo de Parceiro"));
    auto* t = new QHBoxLayout(tipo);
    DBCkbCredenciada = MakeNamed<DBCheckBox>(tipo, "DBCkbCredenciada");
    DBCkbCredenciada->setText(QStringLiteral("Credenciado - Atende nossos Clientes"));
    DBCkbPrestadora = MakeNamed<DBCheckBox>(tipo, "DBCkbPrestadora");
    DBCkbPrestadora->setText(QStringLiteral("Prestador - Atendemos seus Clientes"));
    DBCkbPrestadora->setToolTip(QStringLiteral("Empresa Parceira Detentora do Contrato"));
    DBCkbContabilidade = MakeNamed<DBCheckBox>(tipo, "DBCkbContabilidade");
    DBCkbContabilidade->setText(QStringLiteral("Contabilidade"));
    for (auto [c, campo] : {std::pair{DBCkbCredenciada, "Credenciada"}, std::pair{DBCkbPrestadora, "Prestadora"},
                            std::pair{DBCkbContabilidade, "Contabilidade"}}) {
        c->setDataSource(DsParc_Cfg);
        c->setDataField(QString::fromLatin1(campo));
        t->addWidget(c);
        DBCheckBox* caixa = c;
        connect(c, &QCheckBox::clicked, this, [this, caixa] { Guard([this, caixa] { pRegrasTipos(caixa); }); });
    }
    t->addStretch(1);
    p.grade()->addWidget(tipo, 16, 0, 1, 5);
    pCriaAbasGerais(p, 9);

    pCriaContatos();
    pCriaDadosBancarios(4);
}

void TFrmCadParceiros::pCriaCredenciamento()
{
    PaginaCadastro p(PgcParceiro, "TbsCredenciamento", QStringLiteral("Credenciamento"));
    TbsCredenciamento = p.widget();
    const struct {
        const char* campo;
        const char* rotulo;
        int linha, coluna, colunas;
    } campos[] = {
        {"Dia_VencCred", "Dia do Pagamento", 0, 0, 1},
        {"Atend_Hora_Ini", "Horário Inicial", 0, 1, 1},
        {"Atend_Inter_Ini", "Início de Intervalo", 0, 2, 1},
        {"Atend_Inter_Fin", "Final de Intervalo", 0, 3, 1},
        {"Atend_Hora_Fin", "Horário Final", 0, 4, 1},
        {"Atend_Intervalo", "Intervalo Entre os Atendimentos", 1, 0, 2},
        {"Encaixes", "Permitir Encaixes", 1, 2, 1},
        {"Atend_Max_Manha", "Quantidade Máxima de Funcionários que poderão ser Agendados pela Manhã", 2, 0, 3},
        {"Atend_Max_Tarde", "Quantidade Máxima de Funcionários que poderão ser Agendados a Tarde", 2, 3, 2},
        {"Cons_Agen_Prz", "Prazo Máximo para Agendamento de Consultas (Dias)", 3, 0, 3},
        {"Cons_Canc_Prz", "Prazo Máximo para Cancelamento ou Remarcação de Consultas (Dias)", 3, 3, 2},
    };
    for (const auto& c : campos) {
        const QByteArray nome = QByteArray("DBEd") + c.campo;
        const QByteArray lb = QByteArray("Lb") + c.campo;
        DBEdAtendimento << p.campo<DBEdit>(lb.constData(), QString::fromUtf8(c.rotulo), nome.constData(), DsParc_Cfg,
                                           c.campo, c.linha, c.coluna, c.colunas);
    }
    RgAtend_Recepcao = p.controle<DBRadioGroup>("RgAtend_Recepcao", 1, 3, 2);
    RgAtend_Recepcao->setTitle(QStringLiteral("Atendimento na Recepção por"));
    RgAtend_Recepcao->SetItems({QStringLiteral("Ordem de Chegada"), QStringLiteral("Agendamento")},
                               {QStringLiteral("0"), QStringLiteral("1")});
    RgAtend_Recepcao->SetColumns(2);
    RgAtend_Recepcao->setDataSource(DsParc_Cfg);
    RgAtend_Recepcao->setDataField(QStringLiteral("Atend_Recepcao"));
    LcbRespAgendamento = fLookupParceiro(p, "LbRespAgendamento", QStringLiteral("Responsável por Agendamentos"),
                                 "LcbRespAgendamento", DsParc_Cfg, "ID_RespAgendamento", 4, 0, 2, CdsContatosLista,
                                 "ID_Pessoa", "Nome");
    LcbContatoCred = fLookupParceiro(p, "LbContatoCred", QStringLiteral("Contato"), "LcbContatoCred", DsParc_Cfg,
                             "ID_ContatoCred", 4, 2, 3, CdsContatosLista, "ID_Pessoa", "Nome");
    for (DBLookupComboBox* l : {LcbRespAgendamento, LcbContatoCred}) {
        pListaEscolha(l, [this] {
            // A new partner has no contacts to offer.
            if (IDPessoa() > 0)
                pRetornaDataSetServer(CdsContatosLista,
                                      QStringLiteral("SELECT P.ID_Pessoa, P.Nome FROM Pess_Contatos C INNER JOIN Pessoas P"
                                                     " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY Nome")
                                          .arg(IDPessoa()));
        });
    }
    p.rotulo("LbObs_Credenciada", QStringLiteral("Observação"), 5, 0, 5);
    DBMemoObs_Credenciada = p.controle<DBMemo>("DBMemoObs_Credenciada", 5, 0, 5);
    DBMemoObs_Credenciada->setDataSource(DsParc_Obs);
    DBMemoObs_Credenciada->setDataField(QStringLiteral("Obs_Credenciada"));
    DBMemoObs_Credenciada->setMaximumHeight(50);
    QHBoxLayout* be = nullptr;
    DBGridCredenciada = fGradeLista(p.grade(), TbsCredenciamento, "Credenciada", QStringLiteral("Tabela de Preço de Exames "),
                               12, 5, be);
    DBGridCredenciada->setDataSource(new DataSource(CdsFor_Produtos, this));
    BtnInCredenciada = fBotaoLista(be, TbsCredenciamento, "BtnInCredenciada", QStringLiteral("&Incluir"));
    BtnExCredenciada = fBotaoLista(be, TbsCredenciamento, "BtnExCredenciada", QStringLiteral("&Excluir"));
    be->addStretch(1);
    p.grade()->setRowStretch(12, 1);
    ConnectGuarded(BtnInCredenciada, &QPushButton::clicked, this, [this] { pIncluiExames(true); });
    ConnectGuarded(BtnExCredenciada, &QPushButton::clicked, this, [this] { pExcluiExames(true); });
}

void TFrmCadParceiros::pCriaPrestParametros()
{
    PaginaCadastro p(PgcParceiro, "TbsPrestParametros", QStringLiteral("Prestador - Parâmetros"));
    TbsPrestParametros = p.widget();
    LcbRespTecnico = fLookupParceiro(p, "LbRespTecnico", QStringLiteral("Responsável Técnico da Empresa"), "LcbRespTecnico",
                             DsParc_Cfg, "ID_RespTecnico", 0, 0, 2, CdsRespTecnico, "ID_Medico", "Nome");
    pListaEscolha(LcbRespTecnico, [this] {
        pRetornaDataSetServer(CdsRespTecnico,
                              QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P INNER JOIN Usu_Cfg UCfg"
                                             " ON P.ID_Pessoa = UCfg.ID_Usuario INNER JOIN Prof_Cfg PCfg"
                                             " ON P.ID_Pessoa = PCfg.ID_Profissional WHERE PCfg.Medico = 0 ORDER BY Nome"));
    });
    LcbTabPreco = fLookupParceiro(p, "LbTabPreco", QStringLiteral("Tabela de Preço Padrão"), "LcbTabPreco", DsCli_Ad,
                          "ID_TabPreco", 0, 2, 2, CdsTabPrecos, "ID_TabPreco", "Dsc_TabPreco");
    pListaEscolha(LcbTabPreco, [this] {
        pRetornaDataSetServer(CdsTabPrecos, QStringLiteral("SELECT ID_TabPreco, Descricao AS Dsc_TabPreco FROM Tab_Precos"
                                                           " WHERE ID_TabPreco NOT IN (2,3) AND Status = 0"
                                                           " ORDER BY Dsc_TabPreco"));
    });
    p.rotulo("LbObs_Prestadora", QStringLiteral("Observação"), 1, 0, 4);
    DBMemoObs_Prestadora = p.controle<DBMemo>("DBMemoObs_Prestadora", 1, 0, 4);
    DBMemoObs_Prestadora->setDataSource(DsParc_Obs);
    DBMemoObs_Prestadora->setDataField(QStringLiteral("Obs_Prestadora"));
    DBMemoObs_Prestadora->setMaximumHeight(90);
    // The small logo, in the file store's "Documentos\IMG".
    Logo = fLogoPessoa(TbsPrestParametros);
    Logo.fPasta = [] { return QStringLiteral("Documentos\\IMG"); };
    Logo.fArquivo = [this] { return QStringLiteral("Logotipo%1.jpg").arg(IDPessoa()); };
    Logo.fLinha = [this] { return CdsCli_Ad; };
    auto* logo = new QVBoxLayout;
    logo->addWidget(MakeLabel(TbsPrestParametros, "LbLogo", QStringLiteral("Logotipo (P) 127 x 83")));
    logo->addWidget(Logo.ImgLogo);
    logo->addWidget(Logo.LbExcluirLogo);
    logo->addStretch(1);
    p.grade()->addLayout(logo, 0, 4, 4, 1);
    Logo.ImgLogo->installEventFilter(this);
    Logo.LbExcluirLogo->installEventFilter(this);
    QHBoxLayout* bp = nullptr;
    DBGridPrestadora = fGradeLista(p.grade(), TbsPrestParametros, "Prestadora", QStringLiteral("Tabela de Preço de Exames "),
                              5, 5, bp);
    DBGridPrestadora->setDataSource(new DataSource(CdsParc_Produtos, this));
    BtnInPrestadora = fBotaoLista(bp, TbsPrestParametros, "BtnInPrestadora", QStringLiteral("&Incluir"));
    BtnExPrestadora = fBotaoLista(bp, TbsPrestParametros, "BtnExPrestadora", QStringLiteral("&Excluir"));
    bp->addStretch(1);
    p.grade()->setRowStretch(5, 1);
    ConnectGuarded(BtnInPrestadora, &QPushButton::clicked, this, [this] { pIncluiExames(false); });
    ConnectGuarded(BtnExPrestadora, &QPushButton::clicked, this, [this] { pExcluiExames(false); });
}

void TFrmCadParceiros::pCriaPrestFinanceiro()
{
    PaginaCadastro p(PgcParceiro, "TbsPrestFinanceiro", QStringLiteral("Prestador - Financeiro"));
    TbsPrestFinanceiro = p.widget();
    fEscolhaParceiro(p, "LbVenc_APartir", QStringLiteral("Vencimento a Partir do"), "CmbVenc_APartir", DsCli_Ad, "Venc_APartir",
             0, 0,
             {QStringLiteral("Mês Atual"), QStringLiteral("Proximo Mês"), QStringLiteral("Dia da Emissão "),
              QStringLiteral("Dia do Fechamento")});
    fEscolhaParceiro(p, "LbVenc_DiasUteis", QStringLiteral("Em Dias"), "CmbVenc_DiasUteis", DsCli_Ad, "Venc_DiasUteis", 0, 1,
             {QStringLiteral("Úteis"), QStringLiteral("Corridos")});
    DBEdDia_Vencimento = p.campo<DBEdit>("LbDia_Vencimento", QStringLiteral("Dia Vencimento"), "DBEdDia_Vencimento",
                                         DsCli_Ad, "Dia_Vencimento", 0, 2);
    DBEdDia_Fechamento = p.campo<DBEdit>("LbDia_Fechamento", QStringLiteral("Dia Fechamento"), "DBEdDia_Fechamento",
                                         DsCli_Ad, "Dia_Fechamento", 0, 3);
    LbAlterarFechamento = p.link("LbAlterarFechamento", QStringLiteral("Alterar"), 0, 4);
    connect(LbAlterarFechamento, &QLabel::linkActivated, this, [this] { Guard([this] { pAlteraFechamento(); }); });
    fEscolhaParceiro(p, "LbTx_Adm", QStringLiteral("Taxas Administrativas"), "CmbTx_Adm", DsCli_Ad, "Tx_Adm", 1, 0,
             {QStringLiteral("Não Aplicável"), QStringLiteral("No Boleto e NF"), QStringLiteral("No Boleto")});
    fEscolhaParceiro(p, "LbTributacao", QStringLiteral("Tributação Dentro Município"), "CmbTributacao", DsCli_Ad, "Tributacao", 1,
             1, {QStringLiteral("Sim"), QStringLiteral("Não")});
    auto* deducoes = MakeNamed<QGroupBox>(TbsPrestFinanceiro, "GbxDeducoes");
    deducoes->setTitle(QStringLiteral("Deduções de Impostos"));
    auto* d = new QHBoxLayout(deducoes);
    for (const auto& [nome, texto, campo] :
         {std::tuple{"DBCkbDeducao_IR", "IR", "Deducao_IR"}, std::tuple{"DBCkbDeducao_ISS", "ISS", "Deducao_ISS"},
          std::tuple{"DBCkbDeducao_PCC", " PIS, COFINS e CSLL", "Deducao_PCC"},
          std::tuple{"DBCkbDeducao_INSS", "INSS", "Deducao_INSS"}, std::tuple{"DBCkbRecibo", "Recibo", "Recibo"}}) {
        auto* c = MakeNamed<DBCheckBox>(deducoes, nome);
        c->setText(QString::fromUtf8(texto));
        c->setDataSource(DsCli_Ad);
        c->setDataField(QString::fromLatin1(campo));
        d->addWidget(c);
    }
    d->addStretch(1);
    p.grade()->addWidget(deducoes, 3, 2, 1, 3);
    DBEdEmail_Financeiro = p.campo<DBEdit>("LbEmail_Financeiro", QStringLiteral("E-mail Financeiro"),
                                           "DBEdEmail_Financeiro", DsPess_Juridica, "Email", 2, 0, 3);
    connect(DBEdEmail_Financeiro, &QLineEdit::editingFinished, this,
            [this] { Guard([this] { pConfereEmail(DBEdEmail_Financeiro); }); });
    p.rotulo("LbEmail_Copia", QStringLiteral("Cc.."), 3, 0, 2);
    DBMemoEmail_Copia = p.controle<DBMemo>("DBMemoEmail_Copia", 3, 0, 2);
    DBMemoEmail_Copia->setDataSource(DsCli_Obs);
    DBMemoEmail_Copia->setDataField(QStringLiteral("Email_Financeiro"));
    DBMemoEmail_Copia->setToolTip(QStringLiteral("Lista de e-mails que receberão copia do e-mail financeiro."));
    DBMemoEmail_Copia->setMaximumHeight(60);
    DBMemoEmail_Copia->installEventFilter(this);

    auto* faturamento = MakeNamed<QGroupBox>(TbsPrestFinanceiro, "GbxFaturamento");
    faturamento->setTitle(QStringLiteral("Dados para Faturamento"));
    PaginaCadastro f(faturamento, new QGridLayout(faturamento));
    LcbEmpServMed = fLookupParceiro(f, "LbEmpServMed", QStringLiteral("Empresa"), "LcbEmpServMed", DsCli_Contratos,
                            "ID_EmpServMed", 0, 0, 2, CdsEmpresas, "ID_EmpServMed", "Nome_EmpServMed");
    pListaEscolha(LcbEmpServMed,
                  [this] { pRetornaDataSetServer(CdsEmpresas, kSQLEmpresasParceiro + QStringLiteral(" ORDER BY Nome_EmpServMed")); });
    LcbCtaServMed = fLookupParceiro(f, "LbCtaServMed", QStringLiteral("Conta Bancária"), "LcbCtaServMed", DsCli_Contratos,
                            "ID_CtaServMed", 0, 2, 2, CdsContas, "ID_CtaServMed", "Dsc_CtaServMed");
    pListaEscolha(LcbCtaServMed, [this] {
        const int empresa = fInteiroCampo(CdsCli_Contratos, "ID_EmpServMed");
        if (empresa <= 0)
            return;
        QString documento;
        if (CdsEmpresas->Active() && CdsEmpresas->Locate(QStringLiteral("ID_EmpServMed"), empresa))
            documento = CdsEmpresas->FieldByName(QStringLiteral("Nro_DoctoServMed"))->AsString();
        pRetornaDataSetServer(CdsContas, kSQLContasParceiro + QStringLiteral(" WHERE ")
                                             + fFiltroCta_Bancarias(QString::number(empresa), documento)
                                             + QStringLiteral(" ORDER BY Dsc_CtaServMed"));
    });
    // Another company: its account and last charge are chosen again.
    connect(LcbEmpServMed, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            Contrato();
            CdsCli_Contratos->FieldByName(QStringLiteral("ID_EmpServMT"))
                ->SetValue(CdsCli_Contratos->FieldByName(QStringLiteral("ID_EmpServMed"))->Value());
            CdsCli_Contratos->FieldByName(QStringLiteral("ID_CtaServMed"))->Clear();
            CdsCli_Contratos->FieldByName(QStringLiteral("ID_CtaServMT"))->Clear();
            pRetornaDataSetServer(CdsContas, kSQLContasParceiro + QStringLiteral(" WHERE CB.ID_CtaBancaria = -1"));
            pMostraUltCobranca();
        });
    });
    connect(LcbCtaServMed, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            Contrato();
            CdsCli_Contratos->FieldByName(QStringLiteral("ID_CtaServMT"))
                ->SetValue(CdsCli_Contratos->FieldByName(QStringLiteral("ID_CtaServMed"))->Value());
        });
    });
    CmbCobr_ExSemRes = fEscolhaParceiro(f, "LbCobr_ExSemRes", QStringLiteral("Cobrança de Exames no Atendimento"),
                                "CmbCobr_ExSemRes", DsCli_Contratos, "Cobr_ExSemRes", 1, 0,
                                {QStringLiteral("Sem Resultado"), QStringLiteral("Todos Com Resultado"),
                                 QStringLiteral("Com Resultado - Liberado")});
    connect(CmbCobr_ExSemRes, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { Contrato(); }); });
    f.rotulo("LbUltCobranca", QStringLiteral("Última Cobrança"), 1, 2);
    DtpUltCobranca = f.controle<QDateEdit>("DtpUltCobranca", 1, 2);
    DtpUltCobranca->setCalendarPopup(true);
    DtpUltCobranca->setEnabled(false);
    DtpUltCobranca->installEventFilter(this);
    connect(DtpUltCobranca, &QDateEdit::dateChanged, this, [this] {
        if (DtpUltCobranca->isEnabled() && m_cobrancaVazia) {
            m_cobrancaVazia = false;
            DtpUltCobranca->setDisplayFormat(kFmtMesParceiro);
        }
    });
    LbAlterarCobranca = f.link("LbAlterarCobranca", QStringLiteral("Alterar"), 1, 3);
    connect(LbAlterarCobranca, &QLabel::linkActivated, this, [this] { Guard([this] { pAlteraUltCobranca(); }); });
    p.grade()->addWidget(faturamento, 8, 0, 1, 5);
    p.grade()->setRowStretch(9, 1);
}

void TFrmCadParceiros::pCriaPrestClientes()
{
    TbsPrestClientes = MakeNamed<QWidget>(PgcParceiro, "TbsPrestClientes");
    PgcParceiro->addTab(TbsPrestClientes, QStringLiteral("Prestador - Clientes"));
    auto* g = new QGridLayout(TbsPrestClientes);
    auto* barra = new QVBoxLayout;
    g->addLayout(barra, 0, 0, 1, 5);
    Clientes.modulo = 155;
    Clientes.Pagina = TbsPrestClientes;
    clients::pCriaBarraPesquisa(Clientes, TbsPrestClientes, barra, QStringLiteral("Clientes"));
    QHBoxLayout* bc = nullptr;
    DBGridClientes = fGradeLista(g, TbsPrestClientes, "Clientes", QString(), 1, 5, bc);
    Clientes.Ds = new DataSource(DM1->CdsPar_Clientes, this);
    Clientes.Grid = DBGridClientes;
    DBGridClientes->setDataSource(Clientes.Ds);
    DBGridClientes->SetReadOnly(true);
    g->setRowStretch(1, 1);
    connect(Clientes.EdTexto, &QLineEdit::returnPressed, this, [this] {
        Guard([this] {
            clients::pPesquisaLista(Clientes);
            pHabBotoes();
        });
    });
    connect(Clientes.CmbDisplayLabel, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            pMontaPesquisa(DM1->CdsPar_Clientes, 155, Clientes.CmbCampos, Clientes.CmbDisplayLabel,
                           Clientes.CmbTipoPesquisa, Clientes.Filtro);
            Clientes.EdTexto->clear();
            pHabBotoes();
        });
    });
    connect(DBGridClientes, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEdCliente->isEnabled())
                pClientes(false);
        });
    });
    BtnEdCliente = fBotaoLista(bc, TbsPrestClientes, "BtnEdCliente", QStringLiteral("&Editar"));
    BtnInCliente = fBotaoLista(bc, TbsPrestClientes, "BtnInCliente", QStringLiteral("&Incluir"));
    BtnExCliente = fBotaoLista(bc, TbsPrestClientes, "BtnExCliente", QStringLiteral("&Excluir"));
    bc->addStretch(1);
    ConnectGuarded(BtnInCliente, &QPushButton::clicked, this, [this] { pClientes(true); });
    ConnectGuarded(BtnEdCliente, &QPushButton::clicked, this, [this] { pClientes(false); });
    ConnectGuarded(BtnExCliente, &QPushButton::clicked, this, [] {
        MsgBoxAbort(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor "
                                   "Vemo® ou o Suporte Técnico."));
    });
}

void TFrmCadParceiros::pCriaESocial()
{
    TbsESocial = MakeNamed<QWidget>(PgcParceiro, "TbsESocial");
    PgcParceiro->addTab(TbsESocial, QStringLiteral("eSocial"));
    auto* v = new QVBoxLayout(TbsESocial);
    auto* grupo = MakeNamed<QGroupBox>(TbsESocial, "GbxCertificado");
    grupo->setTitle(QStringLiteral("Certificado para uso do eSocial"));
    auto* g = new QGridLayout(grupo);
    Certificado = fCertificadoPessoa(grupo, g, 0, CdsPess_Certs, new DataSource(CdsPess_Certs, this));
    Certificado.LbSelecionar->installEventFilter(this);
    v->addWidget(grupo);
    v->addStretch(1);
}

// --- Showing -------------------------------------------------------------------------------------

void TFrmCadParceiros::pAbreDetalhes()
{
    // A new partner found at the gateway of the connection file takes the
    // gateway's copy of the company.
    if (Modo() != 1 && Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString().isEmpty() && fGatewayNoHostDoArquivo())
        pPreencheDoGateway();
    pAbreSatelite(CdsParc_Cfg, Modo() == 1 ? nullptr : pPadroesParc_Cfg);
    // A person becoming a partner always gets a new settings row.
    if (Modo() != 1 && CdsParc_Cfg->State() != DataSetState::Insert) {
        if (!CdsParc_Cfg->IsEditing())
            CdsParc_Cfg->Edit();
        pPadroesParc_Cfg(CdsParc_Cfg);
    }
    pAbreSatelite(CdsCli_Ad, pPadroesCli_Ad);
    pAbreSatelite(CdsCli_Obs, nullptr);
    pCamposHHMM(CdsParc_Cfg, {"Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin", "Atend_Hora_Fin", "Atend_Intervalo"});
    for (ClientDataSet* d : {CdsParc_Obs, CdsFor_Produtos, CdsParc_Produtos, CdsPess_Contatos, CdsPess_CtaBancarias,
                             CdsCli_Contratos, CdsPess_Certs})
        d->Close();
    m_financeiroMostrado = false;
    if (Modo() != 1)
        SetCaption(QStringLiteral("Vemo® q5 - Parceiros - Incluindo novo registro"));
    // The lookups hold their current value only.
    pRetornaDataSetServer(CdsContatosLista, QStringLiteral("SELECT ID_Pessoa, Nome FROM Pessoas WHERE ID_Pessoa IN (%1, %2)")
                                                .arg(fInteiroCampo(CdsParc_Cfg, "ID_RespAgendamento", -1))
                                                .arg(fInteiroCampo(CdsParc_Cfg, "ID_ContatoCred", -1)));
    pListaAtualParceiro(CdsRespTecnico, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P WHERE P.ID_Pessoa = %1"),
                fInteiroCampo(CdsParc_Cfg, "ID_RespTecnico"));
    pListaAtualParceiro(CdsTabPrecos, QStringLiteral("SELECT ID_TabPreco, Descricao AS Dsc_TabPreco FROM Tab_Precos WHERE ID_TabPreco = %1"),
                fInteiroCampo(CdsCli_Ad, "ID_TabPreco"));
    m_mostrados = fValoresMostrados(Modo(), fInteiroCampo(CdsParc_Cfg, "Credenciada", 1),
                                    fInteiroCampo(CdsParc_Cfg, "Contabilidade", 1));
    pRegrasTipos(nullptr);
    // A new partner shows its role pages once a box is toggled.
    if (Modo() != 1) {
        for (QWidget* w : {TbsCredenciamento, TbsPrestParametros, TbsPrestFinanceiro, TbsPrestClientes})
            PgcParceiro->setTabVisible(PgcParceiro->indexOf(w), false);
    }
    PgcParceiro->setCurrentWidget(TbsGeral);
}

void TFrmCadParceiros::pPreencheDoGateway()
{
    const QString docto = Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
    if (docto.trimmed().isEmpty())
        return;
    ClientDataSet tmp;
    {
        GatewayContrato gateway;
        tmp.SetData(gateway.Metodos().fParceiroGateway(gateway.Contrato(), gateway.Chave(), docto).decode());
    }
    if (!tmp.Active() || tmp.IsEmpty())
        return;
    ClientDataSet* ds = Cadastro();
    for (const auto& [local, remoto] :
         {std::pair{"Nome", "Nome"}, std::pair{"Fantasia", "Fantasia"}, std::pair{"IE_RG", "IE_RG"},
          std::pair{"CCM_NIT", "CCM_NIT"}, std::pair{"Tipo_End", "Tipo_End"}, std::pair{"Endereco", "Endereco"},
          std::pair{"End_Nro", "End_Nro"}, std::pair{"Complemento", "Complemento"}, std::pair{"Bairro", "Bairro"},
          std::pair{"Cep", "Cep"}, std::pair{"UF", "UF"}, std::pair{"Fone1", "Fone"}, std::pair{"Fone2", "Fax"},
          std::pair{"Email", "Email"}, std::pair{"Site", "Site"}}) {
        Field* f = ds->FieldByName(QString::fromLatin1(local));
        const QString valor = tmp.FieldByName(QString::fromLatin1(remoto))->AsString().trimmed();
        f->SetAsString(valor.left(f->Size() > 0 ? f->Size() : valor.size()));
    }
    const Field* municipio = tmp.FieldByName(QStringLiteral("Cod_Municipio"));
    if (!municipio->IsNull())
        ds->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(municipio->AsString().toInt());
}

TiposParceiro TFrmCadParceiros::Marcados() const
{
    return {fMarcadoParceiro(CdsParc_Cfg, "Credenciada"), fMarcadoParceiro(CdsParc_Cfg, "Prestadora"),
            fMarcadoParceiro(CdsParc_Cfg, "Contabilidade")};
}

void TFrmCadParceiros::pRegrasTipos(DBCheckBox* Origem)
{
    const bool editando = CdsParc_Cfg->IsEditing();
    TiposParceiro m = Marcados();
    if (Origem && editando) {
        // The accounting office is none of the other two.
        if ((Origem == DBCkbCredenciada || Origem == DBCkbPrestadora) && (m.credenciado || m.prestador)
            && m.contabilidade)
            CdsParc_Cfg->FieldByName(QStringLiteral("Contabilidade"))->SetAsInteger(1);
        if (Origem == DBCkbContabilidade && m.contabilidade) {
            CdsParc_Cfg->FieldByName(QStringLiteral("Credenciada"))->SetAsInteger(1);
            CdsParc_Cfg->FieldByName(QStringLiteral("Prestadora"))->SetAsInteger(1);
        }
        m = Marcados();
    }
    DireitosParceiro d;
    d.credenciamento = fRecursoParceiro(kRecursoCredenciamento, opConsultar, false);
    d.prestadora = fRecursoParceiro(kRecursoPrestadora, opConsultar, false);
    d.gatewayArquivo = fGatewayNoHostDoArquivo();
    const TiposParceiro h = fTiposHabilitados(m, d);
    DBCkbCredenciada->setEnabled(h.credenciado);
    DBCkbPrestadora->setEnabled(h.prestador);
    DBCkbContabilidade->setEnabled(h.contabilidade);
    // A box shows or hides its own pages ("Contabilidade" those of the boxes
    // it clears too); loading the record sets them all.
    const PaginasParceiro p = fPaginasParceiro(Modo(), m, h);
    if (!Origem || Origem != DBCkbPrestadora)
        PgcParceiro->setTabVisible(PgcParceiro->indexOf(TbsCredenciamento), p.credenciamento);
    if (!Origem || Origem != DBCkbCredenciada) {
        for (QWidget* w : {TbsPrestParametros, TbsPrestFinanceiro, TbsPrestClientes})
            PgcParceiro->setTabVisible(PgcParceiro->indexOf(w), p.prestador);
    }
    PgcParceiro->setTabVisible(PgcParceiro->indexOf(TbsESocial), p.eSocial);
}

void TFrmCadParceiros::pColunasLista(ClientDataSet* Cds)
{
    if (Cds == CdsFor_Produtos) {
        pColunas(Cds, DBGridCredenciada, {{"DscExame", "Descrição"}, {"ID_Produto", "ID"}, {"Vlr_Custo", "Valor Custo"},
                                          {"Vlr_Venda", "Valor Venda"}});
    } else if (Cds == CdsParc_Produtos) {
        pColunas(Cds, DBGridPrestadora, {{"DscExame", "Descrição"}, {"ID_Produto", "ID"}, {"Vlr_Venda", "Valor Venda"}});
    } else {
        TFrmCadPessoaJuridica::pColunasLista(Cds);
        return;
    }
    DBGrid* grade = Cds == CdsFor_Produtos ? DBGridCredenciada : DBGridPrestadora;
    for (const char* valor : {"Vlr_Custo", "Vlr_Venda"})
        if (Field* f = Cds->FindField(QString::fromLatin1(valor)))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // Only the values are edited in the grid.
    for (const char* coluna : {"DscExame", "ID_Produto"})
        grade->SetColumnReadOnly(QString::fromLatin1(coluna), true);
}

void TFrmCadParceiros::pEntraPagina()
{
    QWidget* pagina = PgcParceiro->currentWidget();
    if (pagina == TbsCredenciamento) {
        fAbreLista(CdsFor_Produtos, true);
        pAbreSatelite(CdsParc_Obs, nullptr);
        const bool edita = fRecursoParceiro(kRecursoCredenciamento, opAlterar, false);
        for (DBEdit* e : DBEdAtendimento)
            pHabDBEdit(e, edita);
        pHabDBMemo(DBMemoObs_Credenciada, edita);
        RgAtend_Recepcao->setEnabled(edita);
        LcbRespAgendamento->setEnabled(edita);
        LcbContatoCred->setEnabled(edita);
    } else if (pagina == TbsPrestParametros) {
        fAbreLista(CdsParc_Produtos, true);
        if (!CdsParc_Obs->Active())
            pAbreSatelite(CdsParc_Obs, nullptr);
        const bool edita = fRecursoParceiro(kRecursoPrestadora, opAlterar, false);
        pHabDBMemo(DBMemoObs_Prestadora, edita);
        LcbRespTecnico->setEnabled(edita);
        Logo.ImgLogo->setEnabled(edita && Modo() == 1);
        Logo.pMostra();
    } else if (pagina == TbsPrestFinanceiro) {
        pMostraFinanceiro();
    } else if (pagina == TbsPrestClientes) {
        // The partner's clients (module 155's list under this partner).
        DM1->CdsPar_Clientes->Close();
        clients::pPreparaBarraPesquisa(Clientes, DM1->CdsPar_Clientes,
                                       FiltroPesquisa{QStringLiteral("Parceiro"), IDPessoa()}, QStringLiteral("Nome"),
                                       IDPessoa() > 0);
        BtnInCliente->setEnabled(Modo() == 1);
    } else if (pagina == TbsESocial && !CdsPess_Certs->Active()) {
        fAbreLista(CdsPess_Certs, false);
        Certificado.pMostra();
        Certificado.pHabilita();
    }
    pEntraAbasGerais();
    pHabBotoes();
}

void TFrmCadParceiros::pHabBotoes()
{
    TFrmCadPessoaJuridica::pHabBotoes();
    BtnExCredenciada->setEnabled(fTemLinhasParceiro(CdsFor_Produtos));
    BtnExPrestadora->setEnabled(fTemLinhasParceiro(CdsParc_Produtos));
    BtnEdCliente->setEnabled(BtnInCliente->isEnabled() && fTemLinhasParceiro(DM1->CdsPar_Clientes));
    BtnExCliente->setEnabled(BtnEdCliente->isEnabled());
}

// --- Lists ---------------------------------------------------------------------------------------

void TFrmCadParceiros::pIncluiExames(bool bCredenciada)
{
    pSalvaAntes();
    ClientDataSet* lista = bCredenciada ? CdsFor_Produtos : CdsParc_Produtos;
    fAbreLista(lista, true);
    fRecursoParceiro(bCredenciada ? kRecursoCredenciamento : kRecursoPrestadora, opIncluir, true);
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    // The partner's prices are typed in the grid: none come from the catalogue.
    pIncluiProdutosPesquisa(lista, 4, QStringLiteral("ExamesParceiro"), QStringLiteral("Exames Complementares"),
                            "DscExame", 0, false);
}

void TFrmCadParceiros::pExcluiExames(bool bCredenciada)
{
    pSalvaAntes();
    // Each deletion is applied at once.
    pExcluiSelecionados(bCredenciada ? CdsFor_Produtos : CdsParc_Produtos,
                        bCredenciada ? DBGridCredenciada : DBGridPrestadora, true);
    pHabBotoes();
}

void TFrmCadParceiros::pClientes(bool bIncluir)
{
    DBGridClientes->setEnabled(false);
    const auto fim = qScopeGuard([this] {
        // The dispatcher pointed the module's dataset at the company it
        // opened: the list's search is set again.
        Guard([this] {
            clients::pPreparaBarraPesquisa(Clientes, DM1->CdsPar_Clientes,
                                           FiltroPesquisa{QStringLiteral("Parceiro"), IDPessoa()},
                                           QStringLiteral("Nome"), IDPessoa() > 0);
        });
        DBGridClientes->setEnabled(true);
        pHabBotoes();
    });
    if (bIncluir) {
        pManutencaoModulo(155, 0);
        return;
    }
    if (fTemLinhasParceiro(DM1->CdsPar_Clientes))
        pManutencaoModulo(155, 1);
}

// --- "Prestador - Financeiro" ------------------------------------------------------------------

ClientDataSet* TFrmCadParceiros::Contrato()
{
    if (!CdsCli_Contratos->Active())
        fAbreLista(CdsCli_Contratos, false);
    if (CdsCli_Contratos->IsEditing())
        return CdsCli_Contratos;
    if (!CdsCli_Contratos->IsEmpty()) {
        CdsCli_Contratos->Edit();
        return CdsCli_Contratos;
    }
    // The first change makes the partner's contract row.
    CdsCli_Contratos->Append();
    return CdsCli_Contratos;
}

void TFrmCadParceiros::pNovoContrato(ClientDataSet& c)
{
    // A client contract's, but the partner pays at the reception.
    for (const auto& [campo, valor] : fPadroesNovoContrato()) {
        if (Field* f = c.FindField(QString::fromLatin1(campo)))
            f->SetAsInteger(valor);
    }
    if (Field* f = c.FindField(QStringLiteral("Pgto")))
        f->SetAsInteger(0);
    c.FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    if (IDPessoa() > 0)
        c.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(IDPessoa());
}

void TFrmCadParceiros::pMostraFinanceiro()
{
    if (m_financeiroMostrado)
        return;
    m_financeiroMostrado = true;
    m_hoje = fDtaDBServer().date();
    fAbreLista(CdsCli_Contratos, false);
    // Only the contract named by the settings.
    const int contrato = fInteiroCampo(CdsCli_Ad, "ID_Contrato");
    if (contrato > 0)
        CdsCli_Contratos->Locate(QStringLiteral("ID_Contrato"), contrato);
    pListaAtualParceiro(CdsEmpresas, kSQLEmpresasParceiro + QStringLiteral(" AND E.ID_Pessoa = %1"),
                fInteiroCampo(CdsCli_Contratos, "ID_EmpServMed"));
    pListaAtualParceiro(CdsContas, kSQLContasParceiro + QStringLiteral(" WHERE CB.ID_CtaBancaria = %1"),
                fInteiroCampo(CdsCli_Contratos, "ID_CtaServMed"));
    pHabDBEdit(DBEdDia_Fechamento, false);
    LbAlterarFechamento->setVisible(true);
    pMostraUltCobranca();
    if (CdsCli_Contratos->IsEmpty()) {
        const QSignalBlocker b(CmbCobr_ExSemRes);
        CmbCobr_ExSemRes->setCurrentIndex(1);
    }
}

void TFrmCadParceiros::pMostraUltCobranca()
{
    const int empresa = fInteiroCampo(CdsCli_Contratos, "ID_EmpServMed");
    const QDate primeiro(m_hoje.year(), m_hoje.month(), 1);
    const QSignalBlocker bloqueio(DtpUltCobranca);
    DtpUltCobranca->setEnabled(false);
    DtpUltCobranca->setDisplayFormat(kFmtMesParceiro);
    DtpUltCobranca->setDate(primeiro);
    m_cobrancaVazia = false;
    if (empresa > 0) {
        ClientDataSet controle;
        pRetornaDataSetServer(&controle, QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1"
                                                        " AND ID_Local = %2 AND ID_Empresa = %3")
                                             .arg(IDPessoa())
                                             .arg(fInteiroCampo(CdsCli_Contratos, "ID_Local"))
                                             .arg(empresa));
        const Field* f = controle.IsEmpty() ? nullptr : controle.FieldByName(QStringLiteral("Dta_UltCobranca"));
        if (f && !f->IsNull()) {
            DtpUltCobranca->setDate(QDate(f->AsDate().year(), f->AsDate().month(), 1));
        } else {
            m_cobrancaVazia = true;
            DtpUltCobranca->setDisplayFormat(QStringLiteral("'%1'").arg(fTextoSelecione()));
        }
    }
    const bool habilita = fInteiroCampo(CdsCli_Ad, "Dia_Fechamento") > 0 && empresa > 0 && LcbEmpServMed->isEnabled();
    LbAlterarCobranca->setEnabled(habilita);
    CmbCobr_ExSemRes->setEnabled(habilita);
}

void TFrmCadParceiros::pAlteraFechamento()
{
    if (!Confirma(QStringLiteral("Deseja realmente alterar o dia do fechamento da cobrança?")))
        Abort();
    pHabDBEdit(DBEdDia_Fechamento, true);
    DBEdDia_Fechamento->setFocus();
    LbAlterarFechamento->setVisible(false);
}

void TFrmCadParceiros::pAlteraUltCobranca()
{
    if (!Confirma(QStringLiteral("Deseja realmente alterar a data da última cobrança?")))
        Abort();
    Contrato();
    DtpUltCobranca->setEnabled(true);
    if (m_cobrancaVazia) {
        m_cobrancaVazia = false;
        const QSignalBlocker bloqueio(DtpUltCobranca);
        DtpUltCobranca->setDisplayFormat(kFmtMesParceiro);
        DtpUltCobranca->setDate(m_hoje);
    }
    LbAlterarCobranca->setVisible(false);
    DtpUltCobranca->setFocus();
}

QString TFrmCadParceiros::fComandoGravacao() const
{
    if (!m_financeiroMostrado || !DtpUltCobranca->isEnabled() || m_cobrancaVazia)
        return {};
    const int contrato = fInteiroCampo(CdsCli_Contratos, "ID_Contrato");
    const int empresa = fInteiroCampo(CdsCli_Contratos, "ID_EmpServMed");
    if (contrato <= 0 || empresa <= 0)
        return {};
    const QDate mes = DtpUltCobranca->date();
    return fComandoUltCobranca(contrato, {{empresa, fDataUltCobranca(mes.year(), mes.month(),
                                                                      fInteiroCampo(CdsCli_Ad, "Dia_Fechamento"))}});
}

bool TFrmCadParceiros::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (obj == Logo.ImgLogo && Logo.ImgLogo->isEnabled())
            Guard([this] { Logo.pEscolhe(this); });
        else if (obj == Logo.LbExcluirLogo && Logo.LbExcluirLogo->isEnabled())
            Guard([this] { Logo.pExclui(); });
        else if (obj == Certificado.LbSelecionar && Certificado.LbSelecionar->isEnabled())
            Guard([this] { Certificado.pSelecionaArquivo(this); });
    } else if (event->type() == QEvent::KeyPress && obj == DtpUltCobranca
               && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && DtpUltCobranca->isEnabled()) {
        m_cobrancaVazia = true;
        const QSignalBlocker bloqueio(DtpUltCobranca);
        DtpUltCobranca->setDisplayFormat(QStringLiteral("'%1'").arg(fTextoSelecione()));
        return true;
    } else if (event->type() == QEvent::FocusOut && obj == DBMemoEmail_Copia) {
        Guard([this] {
            if (const std::optional<QString> errado =
                    fCopiaEmailInvalida(CdsCli_Obs->Active() ? CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))->AsString()
                                                             : DBMemoEmail_Copia->toPlainText(),
                                        false)) {
                DBMemoEmail_Copia->setFocus();
                MsgBoxAbort(QStringLiteral("E-mail inválido ") + *errado);
            }
        });
    }
    return TFrmCadPessoaJuridica::eventFilter(obj, event);
}

// --- Saving --------------------------------------------------------------------------------------

void TFrmCadParceiros::pValidaRegistro()
{
    TFrmCadPessoaJuridica::pValidaRegistro();
    pValidaPaginas();
}

void TFrmCadParceiros::pValidaPaginas()
{
    if (m_financeiroMostrado) {
        if (fInteiroCampo(CdsCli_Contratos, "ID_EmpServMed") > 0 && fInteiroCampo(CdsCli_Contratos, "ID_CtaServMed") <= 0) {
            PgcParceiro->setCurrentWidget(TbsPrestFinanceiro);
            LcbCtaServMed->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da conta bancária que será gerada o faturamento."));
        }
        if (DtpUltCobranca->isEnabled() && !m_cobrancaVazia && DtpUltCobranca->date() > m_hoje) {
            PgcParceiro->setCurrentWidget(TbsPrestFinanceiro);
            DtpUltCobranca->setFocus();
            MsgBoxAbort(QStringLiteral("A data da última cobrança não pode ser maior que a data do sistema."));
        }
    }
    if (CdsPess_Certs->Active()) {
        const QString faltam = Certificado.fFaltas();
        if (!faltam.isEmpty()) {
            PgcParceiro->setCurrentWidget(TbsESocial);
            MsgBoxAbort(QStringLiteral("Preencha os campos obrigatórios ou inválidos:\r") + faltam);
        }
    }
}

void TFrmCadParceiros::pAntesConfirmar()
{
    // The pages' checks come first, whatever row changed.
    pValidaPaginas();
    TFrmCadPessoaJuridica::pAntesConfirmar();
    // The memos' row is kept while either memo holds text.
    pDescartaMemosVazios(CdsParc_Obs, {"Obs_Credenciada", "Obs_Prestadora"});
}

void TFrmCadParceiros::pAntesAplicar()
{
    pPublica();
    // A last charge changed alone goes by itself (no row carries it).
    const QString comando = fComandoGravacao();
    bool alterado = Cadastro()->ChangeCount() > 0 || Cadastro()->IsEditing();
    for (ClientDataSet* d : Detalhes())
        alterado = alterado || (d->Active() && (d->ChangeCount() > 0 || d->IsEditing()));
    if (!alterado && !comando.isEmpty())
        TDMParceirosClient(DM1->SQLConn).fGravaUltCobranca(comando);
}

void TFrmCadParceiros::pPublica()
{
    const int credenciada = fInteiroCampo(CdsParc_Cfg, "Credenciada", 1);
    const int contabilidade = fInteiroCampo(CdsParc_Cfg, "Contabilidade", 1);
    if (!fPublicaParceiro(m_mostrados, credenciada, contabilidade))
        return;
    // The gateway first: its refusal leaves the record unsaved, and only
    // cancelling is left.
    const ClientDataSet* p = Cadastro();
    QStringList dados;
    for (const char* campo : {"Nome", "Fantasia", "Tipo_Pessoa", "Nro_Docto", "IE_RG", "CCM_NIT", "Tipo_End", "Endereco",
                              "End_Nro", "Complemento", "Bairro", "Cod_Municipio", "Cep", "UF", "Fone1", "Fone2", "Email",
                              "Site"})
        dados << p->FieldByName(QString::fromLatin1(campo))->AsString();
    try {
        GatewayContrato gateway;
        gateway.Metodos().fPublicaParceiro(gateway.Contrato(), gateway.Chave(), credenciada == 0 ? 1 : 0,
                                           contabilidade == 0 ? 1 : 0, dados);
    } catch (const AbortException&) {
        throw;
    } catch (const Exception& e) {
        BtnOk->setEnabled(false);
        const QString motivo = e.message().contains(QStringLiteral("Servidor não conectado"))
                                   ? QStringLiteral("Servidor não conectado.")
                                   : QStringLiteral("Não possível gravar o parceiro na base de dados do VemoNet®.\r")
                                         + e.message();
        MsgBoxAbort(motivo);
    }
}

void TFrmCadParceiros::pRegistroSalvo()
{
    TFrmCadPessoaJuridica::pRegistroSalvo();
    if (DtpUltCobranca->isEnabled()) {
        DtpUltCobranca->setEnabled(false);
        LbAlterarCobranca->setVisible(true);
    }
    pRegrasTipos(nullptr);
}

} // namespace vemo

#include "moc_UCadParceiros.cpp"
