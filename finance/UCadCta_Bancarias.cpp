#include "UCadCta_Bancarias.h"

#include "UFinanceiroRegras.h"

#include "clients/UControlesPessoa.h"
#include "core/UCamposModulos.h"
#include "core/UControlesPessoa.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UGoogleMaps.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace vemo {

using namespace finance;

namespace {

// The fields a bank account requires and a cash account does not.
const char* const kCamposBanco[] = {"Cod_Banco", "Ag_Codigo", "Ag_Digito", "Ag_Nome", "Cta_Numero", "Cta_Digito"};
// The fields whose change the form follows.
const char* const kCamposObservados[] = {"Tipo_CtaBancaria", "Cod_Banco", "Vlr_Limite", "Vlr_SaldoInicial"};

const QString kSQLBancos = QStringLiteral("SELECT Cod_Banco, Nome FROM Bancos ORDER BY Nome");
const QString kSQLCorrentistas = QStringLiteral(
    "SELECT ID_Pessoa, Nome || ' ' || COALESCE(Nro_Docto, '') AS Nome FROM Pessoas WHERE Empresa = 1 ORDER BY Nome");

ClientDataSet* fLista(QObject* Dono, const char* sNome)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    return ds;
}

Currency fMoeda(const Field* f)
{
    return !f || f->IsNull() ? Currency() : f->AsCurrency();
}

void pSomenteLeitura(QLineEdit* e)
{
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
}

} // namespace

TFrmCadCta_Bancarias::TFrmCadCta_Bancarias(QWidget* parent) : TFrmCadastro(20, parent)
{
    setObjectName(QStringLiteral("FrmCadCta_Bancarias"));
    SetCaption(QStringLiteral("Contas Bancárias"));

    CdsBancosLista = fLista(this, "CdsBancosLista");
    CdsCorrentistas = fLista(this, "CdsCorrentistas");
    CdsCarteiras = fLista(this, "CdsCarteiras");
    CdsCta_BancCfg = new ClientDataSet(this);
    CdsCta_BancCfg->setObjectName(QStringLiteral("CdsCta_BancCfg"));
    CdsCta_BancCfg->SetProviderName(QStringLiteral("DspCta_BancCfg"));
    CdsCta_BancCfg->SetRemoteServer(DM1->DMBancos);
    pAdicionaCampos(*CdsCta_BancCfg, {
                                         {"ID_CtaBancaria", FieldType::SmallInt, 0, "Conta"},
                                         {"Nro_Remessa", FieldType::Integer, 0, "Último Número Remessa"},
                                         {"Nro_RemessaDia", FieldType::Integer, 0, "Qtde"},
                                         {"Dta_Remessa", FieldType::Date, 0, "Data Remessa"},
                                         {"Nosso_Numero", FieldType::LargeInt, 0, "Último Nosso Número"},
                                         {"Nro_Cheque", FieldType::Integer, 0, "Último Número Cheque"},
                                         {"Local_Pgto", FieldType::String, 80, "Local de Pagamento"},
                                         {"Instrucao1", FieldType::String, 80, "Instrução 1"},
                                         {"Instrucao2", FieldType::String, 80, "Instrução 2"},
                                         {"Instrucao3", FieldType::String, 80, "Instrução 3"},
                                         {"LayoutArquivo", FieldType::SmallInt, 0, "Layout do Arquivo CNAB"},
                                     });
    pCampoData(*CdsCta_BancCfg, "Dta_Remessa");
    // Changing the settings is changing the account: the edit right of module 20.
    CdsCta_BancCfg->BeforeEdit = [](ClientDataSet&) { fPermissao(1, 20, 0, nivModulo, opAlterar, true, true); };
    DsCta_BancCfg = new DataSource(CdsCta_BancCfg, this);

    // The account.
    PaginaCadastro topo(PanelDados, GradeDados);
    CmbTipo_CtaBancaria = Campo<DBIndexComboBox>("LbTipo_CtaBancaria", QStringLiteral("Tipo"), "CmbTipo_CtaBancaria",
                                                 "Tipo_CtaBancaria", 0, 1);
    CmbTipo_CtaBancaria->addItems(fItensTipoConta());
    LcbCod_Banco = fLigaLista(Campo<DBLookupComboBox>("LbCod_Banco", QStringLiteral("Banco"), "LcbCod_Banco", "Cod_Banco",
                                                      0, 2, 2),
                              CdsBancosLista, "Cod_Banco", "Nome");
    pListaEscolha(LcbCod_Banco, [this] { pRetornaDataSetServer(CdsBancosLista, kSQLBancos); });
    EdNome_Banco = Controle<QLineEdit>("EdNome_Banco", 0, 2, 2);
    pSomenteLeitura(EdNome_Banco);
    EdNome_Banco->setFocusPolicy(Qt::ClickFocus);
    EdNome_Banco->setCursor(Qt::PointingHandCursor);
    EdNome_Banco->setToolTip(QStringLiteral("Clique para abrir o cadastro do banco"));
    EdNome_Banco->installEventFilter(this);
    LbCadastroBanco = topo.link("LbCadastroBanco", QStringLiteral("Cadastro"), 0, 4);
    ConnectGuarded(LbCadastroBanco, &QLabel::linkActivated, this, [this] { LbCadastroBancoClick(); });
    DBCkbStatus = CampoStatus(0, 5);
    DBCkbStatus->setText(QStringLiteral("Conta Desativada"));
    DBEdAg_Codigo = Campo<DBEdit>("LbAg_Codigo", QStringLiteral("Agência"), "DBEdAg_Codigo", "Ag_Codigo", 1, 0);
    LbAg_Codigo = PanelDados->findChild<QLabel*>(QStringLiteral("LbAg_Codigo"));
    DBEdAg_Digito = Campo<DBEdit>("LbAg_Digito", QStringLiteral("Dígito"), "DBEdAg_Digito", "Ag_Digito", 1, 1);
    DBEdAg_Nome = Campo<DBEdit>("LbAg_Nome", QStringLiteral("Nome Agência"), "DBEdAg_Nome", "Ag_Nome", 1, 2, 2);
    DBEdCta_Numero = Campo<DBEdit>("LbCta_Numero", QStringLiteral("Conta"), "DBEdCta_Numero", "Cta_Numero", 1, 4);
    DBEdCta_Digito = Campo<DBEdit>("LbCta_Digito", QStringLiteral("Dígito"), "DBEdCta_Digito", "Cta_Digito", 1, 5);
    LcbID_Correntista = fLigaLista(Campo<DBLookupComboBox>("LbID_Correntista", QStringLiteral("Correntista"),
                                                           "LcbID_Correntista", "ID_Correntista", 2, 0, 3),
                                   CdsCorrentistas, "ID_Pessoa", "Nome");
    pListaEscolha(LcbID_Correntista, [this] { pRetornaDataSetServer(CdsCorrentistas, kSQLCorrentistas); });
    EdCorrentista = Controle<QLineEdit>("EdCorrentista", 2, 0, 3);
    pSomenteLeitura(EdCorrentista);
    DtpDta_Abertura = Campo<DBDataPicker>("LbDta_Abertura", QStringLiteral("Data Abertura"), "DtpDta_Abertura",
                                          "Dta_Abertura", 2, 3);
    DBCkbImpr_Cheque = topo.caixa("DBCkbImpr_Cheque", QStringLiteral("Imprime Cheque"), DsPadrao, "Impr_Cheque", 2, 4, 2);
    DBCkbImpr_Cheque->SetValueChecked(QStringLiteral("0"));
    DBCkbImpr_Cheque->SetValueUnchecked(QStringLiteral("1"));

    PgcContas = MakeNamed<QTabWidget>(PanelDados, "PgcContas");
    GradeDados->addWidget(PgcContas, 7, 0, 1, 6);

    // Collection data and the settings row.
    PaginaCadastro c(PgcContas, "TbsCobranca", QStringLiteral("Dados de Cobrança"));
    TbsCobranca = c.widget();
    DBEdCed_Codigo = c.campo<DBEdit>("LbCed_Codigo", QStringLiteral("Código Cedente"), "DBEdCed_Codigo", DsPadrao,
                                     "Ced_Codigo", 0, 0);
    DBEdCed_Digito = c.campo<DBEdit>("LbCed_Digito", QStringLiteral("Dígito"), "DBEdCed_Digito", DsPadrao, "Ced_Digito", 0,
                                     1);
    DBEdNro_Contrato = c.campo<DBEdit>("LbNro_Contrato", QStringLiteral("Nº Convênio"), "DBEdNro_Contrato", DsPadrao,
                                       "Nro_Contrato", 0, 2);
    LcbID_Carteira = fLigaLista(c.campo<DBLookupComboBox>("LbID_Carteira",
                                                          QStringLiteral("Carteira Padrão mais Utilizada pela Empresa"),
                                                          "LcbID_Carteira", DsPadrao, "ID_Carteira", 0, 3, 3),
                                CdsCarteiras, "ID_Carteira", "Carteira");
    pListaEscolha(LcbID_Carteira, [this] { pCarregaCarteiras(); });
    DBEdNosso_Numero = c.campo<DBEdit>("LbNosso_Numero", QStringLiteral("Último Nosso Número"), "DBEdNosso_Numero",
                                       DsCta_BancCfg, "Nosso_Numero", 1, 0);
    DBEdNro_Cheque = c.campo<DBEdit>("LbNro_Cheque", QStringLiteral("Último Número Cheque"), "DBEdNro_Cheque",
                                     DsCta_BancCfg, "Nro_Cheque", 1, 1);
    DBEdNro_Remessa = c.campo<DBEdit>("LbNro_Remessa", QStringLiteral("Último Número Remessa"), "DBEdNro_Remessa",
                                      DsCta_BancCfg, "Nro_Remessa", 1, 2);
    DBEdDta_Remessa = c.campo<DBEdit>("LbDta_Remessa", QStringLiteral("Data Remessa"), "DBEdDta_Remessa", DsCta_BancCfg,
                                      "Dta_Remessa", 1, 3);
    DBEdNro_RemessaDia = c.campo<DBEdit>("LbNro_RemessaDia", QStringLiteral("Qtde"), "DBEdNro_RemessaDia", DsCta_BancCfg,
                                         "Nro_RemessaDia", 1, 4);
    for (DBEdit* e : {DBEdDta_Remessa, DBEdNro_RemessaDia})
        pSomenteLeitura(e);
    CmbLayoutArquivo = c.campo<DBIndexComboBox>("LbLayoutArquivo", QStringLiteral("Layout do Arquivo CNAB"),
                                                "CmbLayoutArquivo", DsCta_BancCfg, "LayoutArquivo", 1, 5);
    CmbLayoutArquivo->addItems(fItensLayoutArquivo());
    DBEdLocal_Pgto = c.campo<DBEdit>("LbLocal_Pgto", QStringLiteral("Local de Pagamento"), "DBEdLocal_Pgto", DsCta_BancCfg,
                                     "Local_Pgto", 2, 0, 6);
    DBEdInstrucao1 = c.campo<DBEdit>("LbInstrucoes", QStringLiteral("Instruções do Boleto"), "DBEdInstrucao1",
                                     DsCta_BancCfg, "Instrucao1", 3, 0, 6);
    DBEdInstrucao2 = c.controle<DBEdit>("DBEdInstrucao2", 4, 0, 6);
    DBEdInstrucao3 = c.controle<DBEdit>("DBEdInstrucao3", 5, 0, 6);
    for (auto [e, campo] : {std::pair{DBEdInstrucao2, "Instrucao2"}, std::pair{DBEdInstrucao3, "Instrucao3"}}) {
        e->setDataSource(DsCta_BancCfg);
        e->setDataField(QString::fromLatin1(campo));
    }
    c.grade()->setRowStretch(12, 1);

    // The agency's address and contacts.
    PaginaCadastro e(PgcContas, "TbsEndereco", QStringLiteral("Endereço"));
    TbsEndereco = e.widget();
    DBEdCEP = e.campo<DBEdit>("LbCEP", QStringLiteral("CEP"), "DBEdCEP", DsPadrao, "CEP", 0, 0);
    DBEdTipo_End = e.campo<DBEdit>("LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End", DsPadrao, "Tipo_End", 0, 1);
    DBEdEndereco = e.campo<DBEdit>("LbEndereco", QStringLiteral("Endereço"), "DBEdEndereco", DsPadrao, "Endereco", 0, 2, 3);
    DBEdEnd_Nro = e.campo<DBEdit>("LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro", DsPadrao, "End_Nro", 0, 5);
    DBEdComplemento = e.campo<DBEdit>("LbComplemento", QStringLiteral("Complemento"), "DBEdComplemento", DsPadrao,
                                      "Complemento", 1, 0, 2);
    DBEdBairro = e.campo<DBEdit>("LbBairro", QStringLiteral("Bairro"), "DBEdBairro", DsPadrao, "Bairro", 1, 2, 2);
    DBEdUF = e.campo<DBEdit>("LbUF", QStringLiteral("UF"), "DBEdUF", DsPadrao, "UF", 1, 4);
    DBEdCod_Municipio = e.campo<DBEdit>("LbCod_Municipio", QStringLiteral("Município"), "DBEdCod_Municipio", DsPadrao,
                                        "Cod_Municipio", 2, 0);
    LbNome_Municipio = e.controle<QLabel>("LbNome_Municipio", 2, 1, 3);
    LbPesquisarMunicipio = e.link("LbPesquisarMunicipio", QStringLiteral("Pesquisar"), 2, 4);
    LbPesquisarMapa = e.link("LbPesquisarMapa", QStringLiteral("Pesquisar Mapa"), 2, 5);
    ConnectGuarded(LbPesquisarMapa, &QLabel::linkActivated, this, [this] { LbPesquisarMapaClick(); });
    DBEdFone = e.campo<DBEdit>("LbFone", QStringLiteral("Telefone"), "DBEdFone", DsPadrao, "Fone", 3, 0);
    DBEdFax = e.campo<DBEdit>("LbFax", QStringLiteral("Fax"), "DBEdFax", DsPadrao, "Fax", 3, 1);
    DBEdCelular = e.campo<DBEdit>("LbCelular", QStringLiteral("Celular"), "DBEdCelular", DsPadrao, "Celular", 3, 2);
    DBEdContato = e.campo<DBEdit>("LbContato", QStringLiteral("Gerente"), "DBEdContato", DsPadrao, "Contato", 3, 3, 3);
    DBEdEmail = e.campo<DBEdit>("LbEmail", QStringLiteral("E-mail"), "DBEdEmail", DsPadrao, "Email", 4, 0, 4);
    LbEnviar = e.link("LbEnviar", QStringLiteral("Enviar"), 4, 4);
    e.grade()->setColumnStretch(2, 1);
    e.grade()->setRowStretch(10, 1);
    m_controles = new clients::ControlesPessoa(this);
    // An agency's phones are masked by their number of digits alone.
    m_controles->pLigaFones({DBEdFone, DBEdFax, DBEdCelular}, fMaskTelefoneDigitos);
    m_controles->pLigaCep({DBEdCEP, DBEdTipo_End, DBEdEndereco, DBEdBairro, DBEdCod_Municipio, DBEdUF, LbNome_Municipio});
    m_controles->pLigaEmail(DBEdEmail, LbEnviar);
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesquisarMunicipio, DBEdUF);
    pLigaCodigo(m_municipio);

    // Balances.
    PaginaCadastro s(PgcContas, "TbsSaldos", QStringLiteral("Saldos"));
    TbsSaldos = s.widget();
    DtpDta_SaldoInicial = s.campo<DBDataPicker>("LbDta_SaldoInicial", QStringLiteral("Data do Saldo Inicial"),
                                                "DtpDta_SaldoInicial", DsPadrao, "Dta_SaldoInicial", 0, 0);
    DBEdVlr_SaldoInicial = s.campo<DBEdit>("LbVlr_SaldoInicial", QStringLiteral("Saldo Inicial"), "DBEdVlr_SaldoInicial",
                                           DsPadrao, "Vlr_SaldoInicial", 0, 1);
    DBEdVlr_Limite = s.campo<DBEdit>("LbVlr_Limite", QStringLiteral("(+) Limite (Sujeito a Encargos)"), "DBEdVlr_Limite",
                                     DsPadrao, "Vlr_Limite", 0, 2);
    s.rotulo("LbSaldo_Atual", QStringLiteral("(+) Saldo Atual"), 1, 0);
    EdSaldo_Atual = s.controle<QLineEdit>("EdSaldo_Atual", 1, 0);
    s.rotulo("LbDisponivel", QStringLiteral("(=) Valor Total Disponível Para Saque"), 1, 1, 2);
    EdDisponivel = s.controle<QLineEdit>("EdDisponivel", 1, 1, 2);
    for (QLineEdit* l : {EdSaldo_Atual, EdDisponivel}) {
        pSomenteLeitura(l);
        l->setAlignment(Qt::AlignRight);
    }
    s.grade()->setColumnStretch(3, 1);
    s.grade()->setRowStretch(10, 1);

    PaginaCadastro o(PgcContas, "TbsObs", QStringLiteral("Observação"));
    TbsObs = o.widget();
    DBMemoObs = o.controle<DBMemo>("DBMemoObs", 0, 0);
    DBMemoObs->setDataSource(DsPadrao);
    DBMemoObs->setDataField(QStringLiteral("Obs"));

    GradeDados->setColumnStretch(2, 1);
    GradeDados->setColumnStretch(3, 1);
    GradeDados->setRowStretch(7, 1);
    AdicionaDetalhe(CdsCta_BancCfg, QStringLiteral("ID_CtaBancaria"));
    resize(900, 600);
}

int TFrmCadCta_Bancarias::fTipo() const
{
    const Field* f = Cadastro()->FieldByName(QStringLiteral("Tipo_CtaBancaria"));
    return f->IsNull() ? -1 : f->AsInteger();
}

void TFrmCadCta_Bancarias::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    ds->FieldByName(QStringLiteral("ID_Correntista"))->SetAsInteger(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
    ds->FieldByName(QStringLiteral("Tipo_CtaBancaria"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("Impr_Cheque"))->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("Vlr_Limite"))->SetAsCurrency(Currency());
}

void TFrmCadCta_Bancarias::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    const bool novo = !Gravado();
    const Field* id = ds->FieldByName(QStringLiteral("ID_CtaBancaria"));

    // The settings row: a new account's is inserted now and saved with it.
    CdsCta_BancCfg->Close();
    if (CdsCta_BancCfg->params().isEmpty())
        CdsCta_BancCfg->FetchParams();
    CdsCta_BancCfg->params()[0].value = novo || id->IsNull() ? -1 : id->AsInteger();
    CdsCta_BancCfg->Open();
    if (CdsCta_BancCfg->IsEmpty()) {
        const auto semDireito = std::exchange(CdsCta_BancCfg->BeforeInsert, nullptr);
        CdsCta_BancCfg->Append();
        CdsCta_BancCfg->BeforeInsert = semDireito;
        if (!novo)
            CdsCta_BancCfg->FieldByName(QStringLiteral("ID_CtaBancaria"))->SetAsInteger(id->AsInteger());
        CdsCta_BancCfg->FieldByName(QStringLiteral("LayoutArquivo"))->SetAsInteger(0);
    }

    CmbTipo_CtaBancaria->setEnabled(novo);
    LcbCod_Banco->setVisible(novo);
    EdNome_Banco->setVisible(!novo);
    LcbID_Correntista->setVisible(novo);
    EdCorrentista->setVisible(!novo);
    if (novo) {
        pRetornaDataSetServer(CdsBancosLista, kSQLBancos);
        pRetornaDataSetServer(CdsCorrentistas, kSQLCorrentistas);
    } else {
        EdNome_Banco->setText(ds->FieldByName(QStringLiteral("Nome_Banco"))->AsString());
        fPesquisaCodigo(QStringLiteral("SELECT Nome || ' ' || COALESCE(Nro_Docto, '') AS Correntista FROM Pessoas"
                                       " WHERE ID_Pessoa = ")
                            + QString::number(ds->FieldByName(QStringLiteral("ID_Correntista"))->AsInteger()),
                        QStringLiteral("Correntista"), QStringLiteral("1"), EdCorrentista, false);
    }
    pCarregaCarteiras();
    pHabDBEdit(DBEdVlr_SaldoInicial, novo);
    DtpDta_SaldoInicial->setEnabled(novo);

    for (const char* campo : kCamposObservados) {
        ds->FieldByName(QString::fromLatin1(campo))->OnChange = [this, campo](Field&) {
            Guard([this, campo] {
                const QString nome = QString::fromLatin1(campo);
                if (nome == QLatin1String("Tipo_CtaBancaria")) {
                    // A cash account has no bank and no limit.
                    if (fContaCaixa(fTipo())) {
                        Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->Clear();
                        Cadastro()->FieldByName(QStringLiteral("Vlr_Limite"))->SetAsCurrency(Currency());
                    }
                    pRegraTipo();
                } else if (nome == QLatin1String("Cod_Banco")) {
                    // Another bank: its wallets, none chosen yet.
                    Cadastro()->FieldByName(QStringLiteral("ID_Carteira"))->Clear();
                    pCarregaCarteiras();
                    pRegraDigitoAgencia();
                } else {
                    pMostraSaldos();
                }
            });
        };
    }
    pRegraTipo();
    m_agencia = ds->FieldByName(QStringLiteral("Ag_Codigo"))->AsString().trimmed();
    m_conta = ds->FieldByName(QStringLiteral("Cta_Numero"))->AsString().trimmed();
    m_controles->pMascaraFones();
    m_controles->pLembraCep(ds->FieldByName(QStringLiteral("CEP"))->AsString());
    pMostraCodigo(m_municipio);
    if (!novo) {
        const QString saldo = fRetornaCampo(QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = ")
                                                + QString::number(id->AsInteger())
                                                + QStringLiteral(" ORDER BY Dta_Saldo DESC LIMIT 1"),
                                            QStringLiteral("Vlr_Saldo"));
        m_saldoAtual = Currency::parse(saldo).value_or(Currency());
    }
    pMostraSaldos();
    LbEnviar->setEnabled(!DBEdEmail->text().trimmed().isEmpty());
    PgcContas->setCurrentIndex(0);
}

void TFrmCadCta_Bancarias::pRegraTipo()
{
    ClientDataSet* ds = Cadastro();
    const bool caixa = fContaCaixa(fTipo());
    const bool novo = !Gravado();
    LbAg_Codigo->setText(caixa ? QStringLiteral("Nome") : QStringLiteral("Agência"));
    LcbCod_Banco->setEnabled(!caixa && novo);
    for (DBEdit* e : {DBEdAg_Digito, DBEdCta_Numero, DBEdCta_Digito, DBEdAg_Nome, DBEdVlr_Limite, DBEdNro_Cheque})
        pHabDBEdit(e, !caixa);
    PgcContas->setTabVisible(PgcContas->indexOf(TbsCobranca), !caixa);
    PgcContas->setTabVisible(PgcContas->indexOf(TbsEndereco), !caixa);
    LbCadastroBanco->setVisible(!caixa);
    for (const char* campo : kCamposBanco)
        ds->FieldByName(QString::fromLatin1(campo))->SetRequired(!caixa);
    pRegraDigitoAgencia();
    const Field* id = ds->FieldByName(QStringLiteral("ID_CtaBancaria"));
    ds->FieldByName(QStringLiteral("ID_Carteira"))->SetRequired(!caixa && !id->IsNull() && id->AsInteger() > 1);
}

void TFrmCadCta_Bancarias::pRegraDigitoAgencia()
{
    ClientDataSet* ds = Cadastro();
    const QString banco = ds->FieldByName(QStringLiteral("Cod_Banco"))->AsString();
    ds->FieldByName(QStringLiteral("Ag_Digito"))->SetRequired(!fContaCaixa(fTipo()) && fAgenciaComDigito(banco));
}

void TFrmCadCta_Bancarias::pCarregaCarteiras()
{
    const QString banco = Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->AsString().trimmed();
    pRetornaDataSetServer(CdsCarteiras, QStringLiteral("SELECT ID_Carteira, Cod_Carteira || ' ' || Descricao AS Carteira"
                                                       " FROM Banc_Carteiras WHERE Cod_Banco = ")
                                            + QuotedStr(banco) + QStringLiteral(" ORDER BY Carteira"));
}

void TFrmCadCta_Bancarias::pMostraSaldos()
{
    const ClientDataSet* ds = Cadastro();
    const Currency saldo = Gravado() ? m_saldoAtual : fMoeda(ds->FieldByName(QStringLiteral("Vlr_SaldoInicial")));
    EdSaldo_Atual->setText(fTextoMoeda(saldo));
    EdDisponivel->setText(fTextoMoeda(fMoeda(ds->FieldByName(QStringLiteral("Vlr_Limite"))) + saldo));
}

void TFrmCadCta_Bancarias::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    const auto texto = [ds](const char* campo) { return ds->FieldByName(QString::fromLatin1(campo))->AsString().trimmed(); };
    if (fContaCaixa(fTipo())) {
        if (texto("Ag_Codigo").isEmpty()) {
            DBEdAg_Codigo->setFocus();
            MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento do nome da conta."));
        }
    } else if (texto("Ag_Codigo") != m_agencia || texto("Cta_Numero") != m_conta) {
        fExisteServer(QStringLiteral("SELECT ID_CtaBancaria FROM Cta_Bancarias WHERE Cod_Banco = ")
                          + QuotedStr(texto("Cod_Banco")) + QStringLiteral(" AND Ag_Codigo = ")
                          + QuotedStr(texto("Ag_Codigo")) + QStringLiteral(" AND Cta_Numero = ")
                          + QuotedStr(texto("Cta_Numero")),
                      QStringLiteral("ID_CtaBancaria"), QStringLiteral("Conta já está cadastrado com o código"));
    }
    if (Gravado())
        return;
    if (ds->FieldByName(QStringLiteral("ID_Correntista"))->IsNull()) {
        LcbID_Correntista->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento do Correntista."));
    }
    if (ds->FieldByName(QStringLiteral("Dta_SaldoInicial"))->IsNull()) {
        PgcContas->setCurrentWidget(TbsSaldos);
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da data do saldo inicial."));
    }
    if (ds->FieldByName(QStringLiteral("Vlr_SaldoInicial"))->IsNull()) {
        PgcContas->setCurrentWidget(TbsSaldos);
        DBEdVlr_SaldoInicial->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento do saldo inicial da conta."));
    }
}

QString TFrmCadCta_Bancarias::fComandoGravacao() const
{
    // The first save of an account carries its opening balance.
    if (Gravado())
        return {};
    const ClientDataSet* ds = Cadastro();
    return fComandoContaNova(ds->FieldByName(QStringLiteral("ID_CtaBancaria"))->AsInteger(),
                             ds->FieldByName(QStringLiteral("Dta_SaldoInicial"))->AsDateTime().date(),
                             fMoeda(ds->FieldByName(QStringLiteral("Vlr_SaldoInicial"))));
}

void TFrmCadCta_Bancarias::pRegistroGravado()
{
    m_saldoAtual = fMoeda(Cadastro()->FieldByName(QStringLiteral("Vlr_SaldoInicial")));
    pHabDBEdit(DBEdVlr_SaldoInicial, false);
    DtpDta_SaldoInicial->setEnabled(false);
}

void TFrmCadCta_Bancarias::LbCadastroBancoClick()
{
    ClientDataSet* bancos = DM1->CdsBancos;
    const auto fecha = qScopeGuard([bancos] { bancos->Close(); });
    const QString antes = Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->AsString().trimmed();
    if (fPesquisar(118, bancos, {}, QStringLiteral("Nome"), QStringLiteral("Bancos"), 1, 1, 1) == 1 && !Gravado()) {
        const QString escolhido = bancos->FieldByName(QStringLiteral("Cod_Banco"))->AsString().trimmed();
        if (escolhido != antes) {
            Cadastro()->Edit();
            Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->SetAsString(escolhido);
        }
    }
    if (!Gravado())
        pRetornaDataSetServer(CdsBancosLista, kSQLBancos);
    pCarregaCarteiras();
}

void TFrmCadCta_Bancarias::EdNome_BancoClick()
{
    const QString banco = Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->AsString().trimmed();
    if (banco.isEmpty())
        return;
    ClientDataSet* bancos = DM1->CdsBancos;
    const auto fecha = qScopeGuard([bancos] { bancos->Close(); });
    pAbreCadastro(bancos, 118, banco, QStringLiteral("Cod_Banco"), true);
    pCarregaCarteiras();
}

void TFrmCadCta_Bancarias::LbPesquisarMapaClick()
{
    const auto texto = [](QLineEdit* e) { return e->text().trimmed(); };
    pAbreMapa(this, LbNome_Municipio->text(), texto(DBEdUF), texto(DBEdEndereco), texto(DBEdEnd_Nro), texto(DBEdCEP));
}

bool TFrmCadCta_Bancarias::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdNome_Banco && event->type() == QEvent::MouseButtonRelease) {
        Guard([this] { EdNome_BancoClick(); });
        return true;
    }
    return TFrmCadastro::eventFilter(watched, event);
}

void TFrmCadCta_Bancarias::FormClose()
{
    if (ClientDataSet* ds = Cadastro()) {
        for (const char* campo : kCamposObservados)
            ds->FieldByName(QString::fromLatin1(campo))->OnChange = nullptr;
        for (const char* campo : kCamposBanco)
            ds->FieldByName(QString::fromLatin1(campo))->SetRequired(false);
        ds->FieldByName(QStringLiteral("ID_Carteira"))->SetRequired(false);
    }
    m_controles->pLimpaMascaraFones();
    TFrmCadastro::FormClose();
}

void TFrmCadCta_Bancarias::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCta_Bancarias"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_CtaBancaria", FieldType::SmallInt, 0, "ID", true, true},
                                {"Tipo_CtaBancaria", FieldType::SmallInt, 0, "Tipo"},
                                {"Cod_Banco", FieldType::String, 3, "Banco", true, true},
                                {"Nome_Banco", FieldType::String, 150, "Nome Banco", true, true},
                                {"Ag_Codigo", FieldType::String, 6, "Nº Agência", true, true},
                                {"Ag_Digito", FieldType::String, 1, "Dígito Agência", true},
                                {"Ag_Nome", FieldType::String, 30, "Agência", true, true},
                                {"Cta_Numero", FieldType::String, 12, "Nº Conta", true, true},
                                {"Cta_Digito", FieldType::String, 2, "Dígito Conta", true},
                                {"ID_Correntista", FieldType::Integer, 0, "Correntista"},
                                {"Ced_Codigo", FieldType::String, 12, "Código Cedente"},
                                {"Ced_Digito", FieldType::String, 1, "Dígito Cedente"},
                                {"Nro_Contrato", FieldType::LargeInt, 0, "Nº Convênio"},
                                {"ID_Carteira", FieldType::SmallInt, 0, "Carteira Padrão"},
                                {"Dta_Abertura", FieldType::Date, 0, "Data Abertura"},
                                {"Dta_SaldoInicial", FieldType::Date, 0, "Data do Saldo Inicial"},
                                {"Vlr_SaldoInicial", FieldType::Currency, 0, "Saldo Inicial"},
                                {"Vlr_Limite", FieldType::Currency, 0, "Limite"},
                                {"Impr_Cheque", FieldType::SmallInt, 0, "Imprime Cheque"},
                                {"Tipo_End", FieldType::String, 6, "Tipo"},
                                {"Endereco", FieldType::String, 50, "Endereço"},
                                {"End_Nro", FieldType::String, 5, "Nº"},
                                {"Complemento", FieldType::String, 20, "Complemento"},
                                {"Bairro", FieldType::String, 20, "Bairro"},
                                {"Cod_Municipio", FieldType::Integer, 0, "Município"},
                                {"UF", FieldType::String, 2, "UF"},
                                {"CEP", FieldType::String, 8, "CEP"},
                                {"Fone", FieldType::String, 11, "Telefone"},
                                {"Fax", FieldType::String, 11, "Fax"},
                                {"Celular", FieldType::String, 11, "Celular"},
                                {"Contato", FieldType::String, 30, "Gerente"},
                                {"Email", FieldType::String, 50, "E-mail"},
                                {"Obs", FieldType::Memo, 0, "Observação"},
                            });
        pCamposAuditoria(ds);
        for (const char* data : {"Dta_Abertura", "Dta_SaldoInicial"})
            pCampoData(ds, data);
        for (const char* valor : {"Vlr_SaldoInicial", "Vlr_Limite"}) {
            ds.FieldByName(QString::fromLatin1(valor))->SetDisplayFormat(QStringLiteral("#,##0.00"));
            ds.FieldByName(QString::fromLatin1(valor))->SetEditFormat(QStringLiteral("0.00"));
        }
        ds.FieldByName(QStringLiteral("CEP"))->SetEditMask(QStringLiteral("99999-999;0; "));
    });
}

} // namespace vemo

#include "moc_UCadCta_Bancarias.cpp"
