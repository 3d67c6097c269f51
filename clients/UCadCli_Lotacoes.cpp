#include "UCadCli_Lotacoes.h"

#include "UCadCli_Cargos.h"
#include "UCliListasRegras.h"
#include "UCliServidor.h"

#include "core/UControlesPessoa.h"
#include "core/UCEP.h"
#include "core/UCamposModulos.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"
#include "core/UValidacao.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <utility>

namespace vemo {

namespace {

QLabel* asterisco(QWidget* pai, const char* nome)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// A label above a data-aware control bound to a detail's data source.
template <class W>
W* campoDetalhe(QGridLayout* grade, QWidget* pai, DataSource* fonte, const char* sRotulo, const QString& sTexto,
                const char* sNome, const char* sCampo, int iLinha, int iColuna, int iColunas = 1)
{
    grade->addWidget(MakeLabel(pai, sRotulo, sTexto), 2 * iLinha, iColuna, 1, iColunas);
    W* w = MakeNamed<W>(pai, sNome);
    grade->addWidget(w, 2 * iLinha + 1, iColuna, 1, iColunas);
    w->setDataSource(fonte);
    w->setDataField(QString::fromLatin1(sCampo));
    return w;
}

QVariant valor(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

} // namespace

TFrmCadCli_Lotacoes::TFrmCadCli_Lotacoes(QWidget* parent) : TFrmCadastro(15, parent)
{
    setObjectName(QStringLiteral("FrmCadCli_Lotacoes"));
    SetCaption(QStringLiteral("Posto de Trabalho"));
    CdsCli_LotaSub = fDetalhe("CdsCli_LotaSub", "DspCli_LotaSub");
    CdsCli_LotaObs = fDetalhe("CdsCli_LotaObs", "DspCli_LotaObs");
    DsCli_LotaSub = new DataSource(this);
    DsCli_LotaSub->SetDataSet(CdsCli_LotaSub);
    DsCli_LotaObs = new DataSource(this);
    DsCli_LotaObs->SetDataSet(CdsCli_LotaObs);
    AdicionaDetalhe(CdsCli_LotaObs, QStringLiteral("ID_Lotacao"));
    AdicionaDetalhe(CdsCli_LotaSub, QStringLiteral("ID_Lotacao"));

    DBEdcodAmb = Campo<DBEdit>("LbcodAmb", QStringLiteral("Código"), "DBEdcodAmb", "codAmb", 0, 1);
    LbcodAmbObrig = asterisco(PanelDados, "LbcodAmbObrig");
    GradeDados->addWidget(LbcodAmbObrig, 0, 1, Qt::AlignRight | Qt::AlignTop);
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 2, 2);
    GradeDados->addWidget(asterisco(PanelDados, "LbDescricaoObrig"), 0, 3, Qt::AlignRight | Qt::AlignTop);

    auto* grupo = Controle<QGroupBox>("GboxlocalAmb", 1, 0, 2);
    grupo->setTitle(QStringLiteral("Estabelecimento"));
    auto* linha = new QHBoxLayout(grupo);
    RBtnlocalAmbProprio = MakeNamed<QRadioButton>(grupo, "RBtnlocalAmbProprio");
    RBtnlocalAmbProprio->setText(QStringLiteral("Próprio"));
    RBtnlocalAmbProprio->setToolTip(QStringLiteral("Estabelecimento do próprio empregador"));
    RBtnlocalAmbTerceiro = MakeNamed<QRadioButton>(grupo, "RBtnlocalAmbTerceiro");
    RBtnlocalAmbTerceiro->setText(QStringLiteral("Terceiros"));
    RBtnlocalAmbTerceiro->setToolTip(QStringLiteral("Estabelecimento de terceiros"));
    RBtnlocalAmbPrestServ = MakeNamed<QRadioButton>(grupo, "RBtnlocalAmbPrestServ");
    RBtnlocalAmbPrestServ->setText(QStringLiteral("Prestação de Serviços"));
    RBtnlocalAmbPrestServ->setToolTip(QStringLiteral(
        "Prestação de serviços em instalações de terceiros não consideradas como lotações dos tipos 03 a 09 da "
        "Tabela 10"));
    int tipo = 1;
    for (QRadioButton* b : {RBtnlocalAmbProprio, RBtnlocalAmbTerceiro, RBtnlocalAmbPrestServ}) {
        linha->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, tipo] { Guard([&] { pTipoEstabelecimento(tipo); }); });
        ++tipo;
    }

    CdsEstabelecimento = new ClientDataSet(this);
    CdsEstabelecimento->setObjectName(QStringLiteral("CdsEstabelecimento"));
    LbEstabelecimento = Rotulo("LbEstabelecimento", QStringLiteral("Estabelecimento"), 1, 2, 2);
    LbEstabelecimentoObrig = asterisco(PanelDados, "LbEstabelecimentoObrig");
    GradeDados->addWidget(LbEstabelecimentoObrig, 2, 3, Qt::AlignRight | Qt::AlignTop);
    DBLkpCmbEstabelecimento = Controle<DBLookupComboBox>("DBLkpCmbEstabelecimento", 1, 2, 2);
    DBLkpCmbEstabelecimento->setDataSource(DsPadrao);
    DBLkpCmbEstabelecimento->setDataField(QStringLiteral("ID_Estabelecimento"));
    DBLkpCmbEstabelecimento->SetListDataSet(CdsEstabelecimento);
    DBLkpCmbEstabelecimento->SetKeyField(QStringLiteral("ID_Estabelecimento"));
    DBLkpCmbEstabelecimento->SetListField(QStringLiteral("Nome_Estabelecimento"));
    pListaEscolha(DBLkpCmbEstabelecimento, [this] { pCarregaEstabelecimentos(); });

    RgpS1060 = Controle<DBRadioGroup>("RgpS1060", 2, 0, 3);
    RgpS1060->setTitle(QStringLiteral("S-1060 Transmissão ao eSocial"));
    RgpS1060->SetItems({QStringLiteral("Não Transmitir"), QStringLiteral("Já Transmitido"), QStringLiteral("Transmitir")},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RgpS1060->SetColumns(3);
    RgpS1060->setDataSource(DsPadrao);
    RgpS1060->setDataField(QStringLiteral("S1060"));
    CampoStatus(2, 3);

    PgcLotacao = Controle<QTabWidget>("PgcLotacao", 3, 0, 4);
    TsPosto = MakeNamed<QWidget>(PgcLotacao, "TsPosto");
    TsOperacional = MakeNamed<QWidget>(PgcLotacao, "TsOperacional");
    TsComplementos = MakeNamed<QWidget>(PgcLotacao, "TsComplementos");
    PgcLotacao->addTab(TsPosto, QStringLiteral("Posto de Trabalho"));
    PgcLotacao->addTab(TsOperacional, QStringLiteral("Operacional"));
    PgcLotacao->addTab(TsComplementos, QStringLiteral("Complementos"));

    auto* g = new QGridLayout(TsPosto);
    g->addWidget(MakeLabel(TsPosto, "LbTipo_Pessoa", QStringLiteral("Tipo de Inscrição")), 0, 0, 1, 2);
    CmbTipo_Pessoa = MakeNamed<DBIndexComboBox>(TsPosto, "CmbTipo_Pessoa");
    CmbTipo_Pessoa->addItems({QStringLiteral("CPF - Pessoa Física"), QStringLiteral("CNPJ - Pessoa Jurídica"),
                              QStringLiteral("CAEPF - Cadastro de Atividades da Pessoa Física"),
                              QStringLiteral("CNO - Cadastro Nacional de Obra")});
    CmbTipo_Pessoa->setDataSource(DsCli_LotaSub);
    CmbTipo_Pessoa->setDataField(QStringLiteral("Tipo_Pessoa"));
    g->addWidget(CmbTipo_Pessoa, 1, 0, 1, 2);
    LbNro_Docto = MakeLabel(TsPosto, "LbNro_Docto", QStringLiteral("Número CNPJ"));
    g->addWidget(LbNro_Docto, 0, 2, 1, 2);
    DBEdNro_Docto = MakeNamed<DBEdit>(TsPosto, "DBEdNro_Docto");
    DBEdNro_Docto->setDataSource(DsCli_LotaSub);
    DBEdNro_Docto->setDataField(QStringLiteral("Nro_Docto"));
    g->addWidget(DBEdNro_Docto, 1, 2, 1, 2);
    DBEdCep = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbCep", QStringLiteral("CEP"), "DBEdCep", "Cep", 1, 0);
    DBEdTipo_End = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbTipo_End", QStringLiteral("Tipo"), "DBEdTipo_End",
                                        "Tipo_End", 1, 1);
    DBEdEndereco = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbEndereco", QStringLiteral("Endereço"),
                                        "DBEdEndereco", "Endereco", 1, 2);
    DBEdEnd_Nro = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbEnd_Nro", QStringLiteral("Nº"), "DBEdEnd_Nro",
                                       "End_Nro", 1, 3);
    DBEdComplemento = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbComplemento", QStringLiteral("Complemento"),
                                           "DBEdComplemento", "Complemento", 2, 0);
    DBEdBairro = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbBairro", QStringLiteral("Bairro"), "DBEdBairro",
                                      "Bairro", 2, 1);
    DBEdCod_Municipio = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbCod_Municipio", QStringLiteral("Município"),
                                             "DBEdCod_Municipio", "Cod_Municipio", 2, 2);
    LbNome_Municipio = MakeLabel(TsPosto, "LbNome_Municipio", QString());
    g->addWidget(LbNome_Municipio, 6, 2);
    LbPesqMunicipio = MakeLabel(TsPosto, "LbPesqMunicipio", QString());
    g->addWidget(LbPesqMunicipio, 4, 2, Qt::AlignRight);
    DBEdUF = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbUF", QStringLiteral("UF"), "DBEdUF", "UF", 2, 3);
    DBEdFone1 = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbFone1", QStringLiteral("Telefone"), "DBEdFone1",
                                     "Fone1", 4, 0);
    DBEdFone2 = campoDetalhe<DBEdit>(g, TsPosto, DsCli_LotaSub, "LbFone2", QStringLiteral("Telefone 2"), "DBEdFone2",
                                     "Fone2", 4, 1);
    DBMemoObs = campoDetalhe<DBMemo>(g, TsPosto, DsCli_LotaObs, "LbObs", QStringLiteral("Observação"), "DBMemoObs",
                                     "Obs", 5, 0, 4);
    for (DBEdit* fone : {DBEdFone1, DBEdFone2})
        connect(fone, &QLineEdit::editingFinished, this, [fone] { pMascaraFone(fone); });
    connect(DBEdCep, &QLineEdit::editingFinished, this, [this] {
        Guard([this] {
            const Field* f = DBEdCep->field();
            const QString cep = f ? f->AsString() : QString();
            if (cep.isEmpty() || cep == m_cepMostrado)
                return;
            pPreencheEnderecoCEP(cep, DBEdTipo_End, DBEdUF, DBEdEndereco, DBEdBairro, DBEdCod_Municipio,
                                 LbNome_Municipio);
            m_cepMostrado = cep;
        });
    });
    connect(CmbTipo_Pessoa, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            pMascaraInscricao();
        });
    });
    // The municipality by its code or, through "Pesquisar" or a name typed
    // in the code, by its name; the one chosen brings its state.
    m_municipio = fCodigoMunicipio(DBEdCod_Municipio, LbNome_Municipio, LbPesqMunicipio, DBEdUF);
    pLigaCodigo(m_municipio);

    auto* o = new QGridLayout(TsOperacional);
    DBEdMes_Cronograma = campoDetalhe<DBEdit>(
        o, TsOperacional, DsCli_LotaSub, "LbMes_Cronograma",
        QStringLiteral("Mês de Entrega do Próximo Cronograma de Convocação de Exames"), "DBEdMes_Cronograma",
        "Mes_Cronograma", 0, 0);
    DBEdMes_Periodico = campoDetalhe<DBEdit>(o, TsOperacional, DsCli_LotaSub, "LbMes_Periodico",
                                             QStringLiteral("Mês de Renovação dos Próximos Periódicos em Lote"),
                                             "DBEdMes_Periodico", "Mes_Periodico", 1, 0);
    DBEdMes_RelAnual = campoDetalhe<DBEdit>(o, TsOperacional, DsCli_LotaSub, "LbMes_RelAnual",
                                            QStringLiteral("Mês de Entrega do Próximo Relatório Anual"),
                                            "DBEdMes_RelAnual", "Mes_RelAnual", 2, 0);
    RgpLocal_Fatura = MakeNamed<DBRadioGroup>(TsOperacional, "RgpLocal_Fatura");
    RgpLocal_Fatura->setTitle(QStringLiteral("Faturamento"));
    RgpLocal_Fatura->SetItems({QStringLiteral("Vinculado à Sede"), QStringLiteral("Pelo Posto de Trabalho")},
                              {QStringLiteral("0"), QStringLiteral("1")});
    RgpLocal_Fatura->setDataSource(DsCli_LotaSub);
    RgpLocal_Fatura->setDataField(QStringLiteral("Local_Fatura"));
    RgpLocal_Fatura->setEnabled(false);
    o->addWidget(RgpLocal_Fatura, 6, 0);
    LbAlterarFatura = MakeLabel(TsOperacional, "LbAlterarFatura", QStringLiteral("<a href=\"#\">Alterar</a>"));
    connect(LbAlterarFatura, &QLabel::linkActivated, this, [this] { Guard([this] { LbAlterarFaturaClick(); }); });
    o->addWidget(LbAlterarFatura, 6, 1);
    o->setRowStretch(7, 1);

    auto* c = new QGridLayout(TsComplementos);
    DBEdcodGHE = campoDetalhe<DBEdit>(c, TsComplementos, DsPadrao, "LbcodGHE", QStringLiteral("Código GHE"),
                                      "DBEdcodGHE", "codGHE", 0, 0);
    DBEdcodLotacao = campoDetalhe<DBEdit>(c, TsComplementos, DsPadrao, "LbcodLotacao",
                                          QStringLiteral("Código Lotação Tributária"), "DBEdcodLotacao", "codLotacao",
                                          0, 1);
    LbcodLotacaoObrig = asterisco(TsComplementos, "LbcodLotacaoObrig");
    c->addWidget(LbcodLotacaoObrig, 0, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* ajuda = MakeLabel(TsComplementos, "LbAjudacodLotacao",
                            QStringLiteral(" Preenchimento obrigatório e exclusivo se o Estabelecimento for \"Terceiros\". "
                                           "Se informado, deve ser um código existente em S-1020 - Tabela de Lotações "
                                           "Tributárias com o tipo de lotação 03, 04, 05, 06, 07, 08 ou 09. "));
    ajuda->setWordWrap(true);
    c->addWidget(ajuda, 2, 0, 1, 3);
    DBMemodscAmb = campoDetalhe<DBMemo>(c, TsComplementos, DsCli_LotaObs, "LbdscAmb",
                                        QStringLiteral("Descrição Completa do Ambiente de Trabalho"), "DBMemodscAmb",
                                        "dscAmb", 2, 0, 3);
    GradeDados->setColumnStretch(2, 1);
    resize(760, 560);
}

ClientDataSet* TFrmCadCli_Lotacoes::fDetalhe(const char* sNome, const char* sProvedor)
{
    auto* cds = new ClientDataSet(this);
    cds->setObjectName(QString::fromLatin1(sNome));
    cds->SetProviderName(QString::fromLatin1(sProvedor));
    cds->SetRemoteServer(DM1->DMClientes);
    // A row added belongs to the site shown.
    cds->AfterInsert = [this](ClientDataSet& d) {
        const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Lotacao"));
        if (!id->IsNull())
            d.FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(id->AsInteger());
        if (&d != CdsCli_LotaSub)
            return;
        // A new detail row: registered by CNPJ, billed with the head office,
        // the company's standard medical documents.
        const std::pair<const char*, int> padroes[] = {
            {"Tipo_Pessoa", 1},      {"Local_Fatura", 0},  {"Tipo_Prontuario", 0}, {"ID_AnamProntuario", 1},
            {"ID_FrmProntuario", 1}, {"Tipo_ExFisico", 0}, {"ID_AnamExFisico", 2}, {"ID_FrmExFisico", 1},
            {"Tipo_Audio", 0},       {"ID_AnamAudio", 3},  {"ID_FrmAudio", 1},     {"Tipo_ASO", 0},
            {"ID_FrmASO", 1},        {"Tipo_GuiaEnc", 0},  {"ID_FrmGuiaEnc", 1},
        };
        for (const auto& [campo, v] : padroes)
            d.FieldByName(QString::fromLatin1(campo))->SetAsInteger(v);
    };
    return cds;
}

void TFrmCadCli_Lotacoes::pAbreDetalhe(ClientDataSet* Cds)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Lotacao"));
    Cds->params()[0].value = !id->IsNull() && id->AsInteger() > 0 ? id->AsInteger() : -1;
    Cds->Open();
}

int TFrmCadCli_Lotacoes::fLocalAmb() const
{
    if (RBtnlocalAmbTerceiro->isChecked())
        return 2;
    if (RBtnlocalAmbPrestServ->isChecked())
        return 3;
    return 1;
}

void TFrmCadCli_Lotacoes::pPreparaModulo()
{
    const ClientDataSet* ds = Cadastro();
    m_tipo = ds->FieldByName(QStringLiteral("Tipo_Lotacao"))->Tag() == 2 ? 2 : 1;
    m_marcadorLocalAmb = ds->FieldByName(QStringLiteral("localAmb"))->Tag();
}

void TFrmCadCli_Lotacoes::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    ds->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(fClienteCadastroAberto());
    ds->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetAsInteger(m_tipo);
    if (m_marcadorLocalAmb < 1) {
        ds->FieldByName(QStringLiteral("localAmb"))->SetAsInteger(1);
        if (DM1->fFormAberto(QStringLiteral("FrmCadCli_Parceiros")))
            ds->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetAsInteger(0);
    } else {
        ds->FieldByName(QStringLiteral("localAmb"))->SetAsInteger(m_marcadorLocalAmb);
        ds->FieldByName(QStringLiteral("ID_Estabelecimento"))
            ->SetAsInteger(ds->FieldByName(QStringLiteral("ID_TipoLotacao"))->Tag());
    }
}

void TFrmCadCli_Lotacoes::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    m_novo = !Gravado();
    const bool parceiros = DM1->fFormAberto(QStringLiteral("FrmCadCli_Parceiros")) != nullptr;
    m_sede = (parceiros ? DM1->CdsPar_Clientes : DM1->CdsClientes)->FieldByName(QStringLiteral("Nome"))->AsString();
    const int cliente = ds->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    if (m_tipo == 2) {
        SetCaption(Caption().replace(QStringLiteral("Posto de Trabalho"), QStringLiteral("Ambiente de Trabalho")));
        findChild<QLabel*>(QStringLiteral("LbcodAmb"))->setText(QStringLiteral("Código Ambiente"));
    }
    for (QRadioButton* b : {RBtnlocalAmbProprio, RBtnlocalAmbTerceiro, RBtnlocalAmbPrestServ})
        b->setEnabled(!parceiros && !(m_tipo == 2 && m_marcadorLocalAmb > 0));
    pAbreDetalhe(CdsCli_LotaObs);

    const bool ambiente = m_tipo == 2;
    RgpS1060->setVisible(ambiente);
    PgcLotacao->setTabVisible(PgcLotacao->indexOf(TsComplementos), ambiente);
    PgcLotacao->setTabVisible(PgcLotacao->indexOf(TsPosto), !ambiente);
    PgcLotacao->setTabVisible(PgcLotacao->indexOf(TsOperacional), !ambiente);
    LbEstabelecimento->setVisible(ambiente);
    LbEstabelecimentoObrig->setVisible(ambiente);
    DBLkpCmbEstabelecimento->setVisible(ambiente);
    bool eSocial = false;
    if (ambiente) {
        pSetCli_Cfg(cliente);
        eSocial = clients::feSocialAtivo(valor(DM1->CdsCfgConn, "gerEveSocial"), valor(DM1->CdsCli_Cfg, "eSocial"));
        DBLkpCmbEstabelecimento->setEnabled(m_marcadorLocalAmb <= 0);
        const QVariant estab = valor(ds, "ID_Estabelecimento");
        if (estab.isNull())
            pRetornaDataSetServer(CdsEstabelecimento, QStringLiteral("SELECT NULL::int AS ID_Estabelecimento,"
                                                                     " NULL::varchar(100) AS Nome_Estabelecimento"));
        else
            pRetornaDataSetServer(CdsEstabelecimento,
                                  QStringLiteral("SELECT ID_Lotacao AS ID_Estabelecimento,"
                                                 " Descricao AS Nome_Estabelecimento FROM Cli_Lotacoes"
                                                 " WHERE ID_Lotacao = %1 UNION ALL"
                                                 " SELECT 0, CAST(Nome AS varchar(100)) FROM Pessoas"
                                                 " WHERE ID_Pessoa = %2 AND %1 = 0")
                                      .arg(estab.toInt())
                                      .arg(cliente));
    }
    const clients::ObrigatoriosLotacao o = clients::fObrigatoriosLotacao(m_tipo, 1, eSocial, m_novo);
    ds->FieldByName(QStringLiteral("codAmb"))->SetRequired(o.codAmb);
    ds->FieldByName(QStringLiteral("S1060"))->SetRequired(o.S1060);
    ds->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetRequired(o.estabelecimento);
    LbcodAmbObrig->setVisible(o.codAmb);
    pLembra();

    const int localAmb = ds->FieldByName(QStringLiteral("localAmb"))->AsInteger();
    (localAmb == 1 ? RBtnlocalAmbProprio : localAmb == 2 ? RBtnlocalAmbTerceiro : RBtnlocalAmbPrestServ)
        ->setChecked(true);
    pAplicaTipo(false);
}

void TFrmCadCli_Lotacoes::pLembra()
{
    const ClientDataSet* ds = Cadastro();
    m_descricao = clients::fChaveNome(ds->FieldByName(QStringLiteral("Descricao"))->AsString());
    m_codAmb = ds->FieldByName(QStringLiteral("codAmb"))->AsString();
    m_codGHE = ds->FieldByName(QStringLiteral("codGHE"))->AsString();
    m_estabelecimento = valor(ds, "ID_Estabelecimento");
}

void TFrmCadCli_Lotacoes::pTipoEstabelecimento(int iLocalAmb)
{
    ClientDataSet* ds = Cadastro();
    (iLocalAmb == 1 ? RBtnlocalAmbProprio : iLocalAmb == 2 ? RBtnlocalAmbTerceiro : RBtnlocalAmbPrestServ)
        ->setChecked(true);
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("ID_Estabelecimento"))->Clear();
    CdsEstabelecimento->Close();
    ds->FieldByName(QStringLiteral("localAmb"))->SetAsInteger(iLocalAmb);
    if (iLocalAmb == 1 && CdsCli_LotaSub->Active()) {
        if (!CdsCli_LotaSub->IsEditing())
            CdsCli_LotaSub->Edit();
        CdsCli_LotaSub->FieldByName(QStringLiteral("Tipo_Pessoa"))->SetAsInteger(1);
        CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->Clear();
        pMascaraInscricao();
    }
    pAplicaTipo(true);
}

void TFrmCadCli_Lotacoes::pAplicaTipo(bool bUsuario)
{
    Q_UNUSED(bUsuario);
    const int localAmb = fLocalAmb();
    if (m_tipo == 1) {
        pPreparaDetalhe();
    } else {
        const QString rotulo = localAmb == 1 ? QStringLiteral("Estabelecimento") : QStringLiteral("Tomador de Serviços");
        LbEstabelecimento->setText(rotulo);
        Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetDisplayLabel(rotulo);
    }
    const bool codLotacao = clients::fObrigatoriosLotacao(m_tipo, localAmb, false, m_novo).codLotacao;
    Cadastro()->FieldByName(QStringLiteral("codLotacao"))->SetRequired(codLotacao);
    LbcodLotacaoObrig->setVisible(codLotacao);
}

void TFrmCadCli_Lotacoes::pPreparaDetalhe()
{
    if (!CdsCli_LotaSub->Active()) {
        pAbreDetalhe(CdsCli_LotaSub);
        // A new site's detail row is there from the start (its number is
        // required); an existing site without one gets it when typed in.
        if (CdsCli_LotaSub->IsEmpty() && m_novo) {
            CdsCli_LotaSub->Append();
        } else {
            pMostraCodigo(m_municipio);
            for (DBEdit* fone : {DBEdFone1, DBEdFone2})
                pMascaraFone(fone);
        }
        CdsCli_LotaSub->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
        m_cepMostrado = CdsCli_LotaSub->FieldByName(QStringLiteral("Cep"))->AsString();
        pMascaraInscricao();
    }
    // The registration kind is chosen once, for a new site, whose number is
    // then required.
    CmbTipo_Pessoa->setEnabled(m_novo);
    CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"))->SetRequired(m_novo);
    PgcLotacao->setTabText(PgcLotacao->indexOf(TsPosto), fLocalAmb() == 1 ? QStringLiteral("Posto de Trabalho")
                                                                           : QStringLiteral("Tomador de Serviços"));
}

void TFrmCadCli_Lotacoes::pMascaraInscricao()
{
    Field* numero = CdsCli_LotaSub->FieldByName(QStringLiteral("Nro_Docto"));
    pMasktpInsc(CdsCli_LotaSub->FieldByName(QStringLiteral("Tipo_Pessoa")), numero, LbNro_Docto, DBEdNro_Docto);
    numero->SetDisplayLabel(LbNro_Docto->text());
}

void TFrmCadCli_Lotacoes::pCarregaEstabelecimentos()
{
    const int cliente = Cadastro()->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger();
    TDMClientesLotacoesClient servidor(DM1->SQLConn);
    CdsEstabelecimento->Close();
    CdsEstabelecimento->SetData(servidor.fEstabelecimentos(cliente, qint16(fLocalAmb())).decode());
}

void TFrmCadCli_Lotacoes::LbAlterarFaturaClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente alterar o tipo de faturamento?")))
        Abort();
    RgpLocal_Fatura->setEnabled(true);
    LbAlterarFatura->setEnabled(false);
}

void TFrmCadCli_Lotacoes::pAntesConfirmar()
{
    if (m_tipo == 1 && CdsCli_LotaSub->Active() && CdsCli_LotaSub->IsEditing())
        pValidaCamposObrigatorios(CdsCli_LotaSub);
}

void TFrmCadCli_Lotacoes::pRegistroUnico(const QString& sCampo, const QString& sValor, const QString& sMensagem)
{
    const ClientDataSet* ds = Cadastro();
    const QVariant estab = valor(ds, "ID_Estabelecimento");
    TDMClientesLotacoesClient servidor(DM1->SQLConn);
    const QString achado = servidor.fExisteLotacao(sCampo, sValor, qint16(m_tipo),
                                                   ds->FieldByName(QStringLiteral("ID_Cliente"))->AsInteger(),
                                                   qint16(ds->FieldByName(QStringLiteral("localAmb"))->AsInteger()),
                                                   estab.isNull() ? -1 : estab.toInt());
    if (!achado.isEmpty())
        MsgBoxAbort(sMensagem + achado);
}

void TFrmCadCli_Lotacoes::pValidaRegistro()
{
    const ClientDataSet* ds = Cadastro();
    const bool ambiente = m_tipo == 2;
    const bool outroEstab = valor(ds, "ID_Estabelecimento") != m_estabelecimento;
    const QString descricao = ds->FieldByName(QStringLiteral("Descricao"))->AsString();
    if (clients::fVerificaAlterado(m_descricao, descricao) || outroEstab)
        pRegistroUnico(QStringLiteral("Descricao"), descricao,
                       ambiente ? QStringLiteral("Descrição já está cadastrada neste estabelecimento com o ID ")
                                : QStringLiteral("Descrição já está cadastrada para o ID "));
    const QString ghe = ds->FieldByName(QStringLiteral("codGHE"))->AsString();
    if (ambiente && !ghe.trimmed().isEmpty() && (clients::fVerificaAlterado(m_codGHE, ghe) || outroEstab))
        pRegistroUnico(QStringLiteral("codGHE"), ghe,
                       QStringLiteral("Código GHE já está cadastrada neste estabelecimento com o ID "));
    const QString codigo = ds->FieldByName(QStringLiteral("codAmb"))->AsString();
    if (!codigo.trimmed().isEmpty() && (clients::fVerificaAlterado(m_codAmb, codigo) || outroEstab))
        pRegistroUnico(QStringLiteral("codAmb"), codigo,
                       ambiente ? QStringLiteral("Código já está cadastrado para este estabelecimento. ")
                                : QStringLiteral("Código já está cadastrado "));
    pLembra();
}

void TFrmCadCli_Lotacoes::FormClose()
{
    TFrmCadastro::FormClose();
    CdsEstabelecimento->Close();
    Field* estab = Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"));
    estab->SetRequired(false);
    estab->SetDisplayLabel(QStringLiteral("Estabelecimento"));
}

void TFrmCadCli_Lotacoes::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCli_Lotacoes"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_Lotacao", FieldType::Integer, 0, "ID", true, true},
                                {"ID_Cliente", FieldType::Integer, 0, "Cliente", false, false, true},
                                {"Tipo_Lotacao", FieldType::SmallInt, 0, "Tipo"},
                                {"Descricao", FieldType::String, 100, "Descrição", true, true, true},
                                {"codAmb", FieldType::String, 30, "Código", true, true},
                                {"codGHE", FieldType::String, 30, "Código GHE", true, true},
                                {"codLotacao", FieldType::String, 30, "Código Lotação Tributária", true},
                                {"localAmb", FieldType::SmallInt, 0, "Estabelecimento"},
                                {"ID_Estabelecimento", FieldType::Integer, 0, "Estabelecimento"},
                                {"Nome_Estabelecimento", FieldType::String, 100, "Estabelecimento", true},
                                {"S1060", FieldType::SmallInt, 0, "Transmissão ao eSocial"},
                                {"ID_TipoLotacao", FieldType::Integer, 0, "ID Tipo Lotação"},
                                {"Cod_Setor", FieldType::String, 30, "Código Setor"},
                                {"iniValid", FieldType::String, 7, "Início Validade"},
                                {"fimValid", FieldType::String, 7, "Fim Validade"},
                                {"ID_EvS1060", FieldType::Integer, 0, "ID Evento S-1060"},
                                {"tpOperacaoS1060", FieldType::SmallInt, 0, "Operação S-1060"},
                                {"SituacaoS1060", FieldType::SmallInt, 0, "Situação S-1060"},
                                {"StatusS1060", FieldType::SmallInt, 0, "Status S-1060"},
                                {"ID_Regiao", FieldType::Integer, 0, "Região"},
                                {"ID_Contrato", FieldType::Integer, 0, "Contrato"},
                                {"ID_MapRisco", FieldType::Integer, 0, "Mapeamento de Riscos"},
                            });
        pCamposAuditoria(ds);
        // The long texts shown narrower: the environments' list, its widest,
        // fits the client record without scrolling sideways.
        for (const auto& [campo, largura] : {std::pair{"Descricao", 28}, std::pair{"Nome_Estabelecimento", 24},
                                             std::pair{"codAmb", 10}, std::pair{"codGHE", 10},
                                             std::pair{"codLotacao", 10}})
            ds.FieldByName(QString::fromLatin1(campo))->SetDisplayWidth(largura);
    });
}

} // namespace vemo

#include "moc_UCadCli_Lotacoes.cpp"
