#include "UVemo_Cfg.h"

#include "UCadAreas_Atuacao.h"
#include "UVemo_CfgImpressao.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UInformativo.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The provider's row, on the settings' server data module.
ClientDataSet* conjunto(QObject* dono, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->SetRemoteServer(DM1->DMVemo_CFG);
    return ds;
}

DataSource* fonte(QObject* dono, ClientDataSet* ds, const char* nome)
{
    auto* d = new DataSource(ds, dono);
    d->setObjectName(QString::fromLatin1(nome));
    return d;
}

// The places of the controls of a page: a grid filled row by row.
class Grade {
public:
    explicit Grade(QWidget* pagina) : m_pai(pagina), m_grade(new QGridLayout(pagina)) { m_grade->setVerticalSpacing(3); }

    QWidget* pai() const { return m_pai; }
    QGridLayout* grade() const { return m_grade; }

    // A check box bound to a flag; bUmMarcado: stores 1 when ticked.
    DBCheckBox* caixa(DataSource* ds, const char* nome, const QString& texto, const char* campo, bool bUmMarcado = false)
    {
        auto* c = MakeNamed<DBCheckBox>(m_pai, nome);
        c->setText(texto);
        c->setDataSource(ds);
        c->setDataField(QString::fromLatin1(campo));
        if (bUmMarcado)
            c->SetReversed(true);
        m_grade->addWidget(c, m_linha++, 0, 1, 3);
        return c;
    }
    // A label, a control and a trailing text on one line.
    template <class W>
    W* campo(DataSource* ds, const char* nome, const QString& texto, const char* campo, const QString& depois = {})
    {
        m_grade->addWidget(MakeLabel(m_pai, nullptr, texto), m_linha, 0);
        auto* w = MakeNamed<W>(m_pai, nome);
        w->setDataSource(ds);
        w->setDataField(QString::fromLatin1(campo));
        m_grade->addWidget(w, m_linha, 1);
        if (!depois.isEmpty())
            m_grade->addWidget(MakeLabel(m_pai, nullptr, depois), m_linha, 2);
        ++m_linha;
        return w;
    }
    DBIndexComboBox* lista(DataSource* ds, const char* nome, const QString& texto, const char* campo,
                           const QStringList& itens)
    {
        auto* c = this->campo<DBIndexComboBox>(ds, nome, texto, campo);
        c->addItems(itens);
        return c;
    }
    void widget(QWidget* w, int colunas = 3) { m_grade->addWidget(w, m_linha++, 0, 1, colunas); }
    // The next line, for controls a page places itself.
    int proximaLinha() { return m_linha++; }
    void fim()
    {
        m_grade->setColumnStretch(2, 1);
        m_grade->setRowStretch(m_linha, 1);
    }

private:
    QWidget* m_pai;
    QGridLayout* m_grade;
    int m_linha = 0;
};

// A page of the tabs inside a scroll area: the window keeps to the screen's
// height whatever the page holds.
QWidget* fPaginaRolavel(QWidget* pagina)
{
    auto* rolagem = new QScrollArea(pagina->parentWidget());
    rolagem->setObjectName(pagina->objectName() + QStringLiteral("Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as the page needs: only its height scrolls.
    rolagem->setMinimumWidth(pagina->minimumSizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
    rolagem->setWidget(pagina);
    return rolagem;
}

const QStringList kItensASO = {QStringLiteral("Não Libera e nem Imprime"), QStringLiteral("Imprime Somente"),
                               QStringLiteral("Libera e Imprime")};

struct ContaFinanceira {
    const char* campo;
    const char* texto;
};
const ContaFinanceira kContas[3] = {
    {"ID_PlaContaContratos", "Plano de Conta para Faturamento de Contratos"},
    {"ID_PlaContaPedVendas", "Plano de Conta para Faturamento de Pedidos de Vendas"},
    {"ID_PlaContaCaixa", "Plano de Conta para Faturamento de Atendimentos no Caixa"},
};

const QString kSQLContas = QStringLiteral("SELECT ID_PlaConta,Cod_PlaConta,Descricao FROM Pla_Contas");
const QString kCondContas = QStringLiteral(" WHERE Tipo_PlaConta = 1 AND Nivel = 3");

} // namespace

TFrmVemo_Cfg::TFrmVemo_Cfg(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmVemo_Cfg"));
    SetCaption(QStringLiteral("Vemo® q5 - Configurações Gerais"));
    CdsVemo_Cfg = conjunto(this, "CdsVemo_Cfg", "DspVemo_Cfg");
    CdsGR_Cfg = conjunto(this, "CdsGR_Cfg", "DspGR_Cfg");
    CdsFeriados = conjunto(this, "CdsFeriados", "DspFeriados");
    CdsAreas_Atuacao = conjunto(this, "CdsAreas_Atuacao", "DspAreas_Atuacao");
    CdsVemo_Impressao = conjunto(this, "CdsVemo_Impressao", "DspVemo_Impressao");
    DsVemo_Cfg = fonte(this, CdsVemo_Cfg, "DsVemo_Cfg");
    DsGR_Cfg = fonte(this, CdsGR_Cfg, "DsGR_Cfg");
    DsFeriados = fonte(this, CdsFeriados, "DsFeriados");
    DsAreas_Atuacao = fonte(this, CdsAreas_Atuacao, "DsAreas_Atuacao");
    DsVemo_Impressao = fonte(this, CdsVemo_Impressao, "DsVemo_Impressao");
    DataSource* ds = DsVemo_Cfg;

    // Risk degrees are never added here; holidays are deleted only after the question.
    CdsGR_Cfg->BeforeInsert = [](ClientDataSet&) { Abort(); };
    CdsFeriados->BeforeDelete = [](ClientDataSet&) {
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
            Abort();
    };
    // The key is month and day (MMDD): shown "12/25", typed as four digits.
    CdsFeriados->AfterOpen = [](ClientDataSet& f) {
        Field* dia = f.FieldByName(QStringLiteral("Cod_Feriado"));
        dia->SetDisplayFormat(QStringLiteral("00/00"));
        dia->SetEditFormat(QStringLiteral("0000"));
    };
    CdsFeriados->OnNewRecord = [](ClientDataSet& f) {
        f.FieldByName(QStringLiteral("Tipo_Feriado"))->SetAsInteger(0);
        f.FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
    };

    // --- Mail box ---
    auto* smtp = MakeNamed<QGroupBox>(this, "GbSMTP");
    smtp->setTitle(QStringLiteral("Servidor SMTP"));
    auto* gs = new QGridLayout(smtp);
    auto rotulo = [smtp, gs](const QString& texto, int l, int c) { gs->addWidget(MakeLabel(smtp, nullptr, texto), l, c); };
    rotulo(QStringLiteral("Nome ou IP do Servidor SMTP"), 0, 0);
    rotulo(QStringLiteral("Porta"), 0, 1);
    rotulo(QStringLiteral("Login SMTP"), 0, 2);
    rotulo(QStringLiteral("Senha SMTP"), 0, 3);
    DBEdServidor_SMTP = MakeNamed<DBEdit>(smtp, "DBEdServidor_SMTP");
    DBEdPorta_SMTP = MakeNamed<DBEdit>(smtp, "DBEdPorta_SMTP");
    DBEdLogin_SMTP = MakeNamed<DBEdit>(smtp, "DBEdLogin_SMTP");
    for (auto [e, campo] : {std::pair{DBEdServidor_SMTP, "Servidor_SMTP"}, std::pair{DBEdPorta_SMTP, "Porta_SMTP"},
                            std::pair{DBEdLogin_SMTP, "Login_SMTP"}}) {
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(campo));
    }
    EdSenha_SMTP = MakeNamed<QLineEdit>(smtp, "EdSenha_SMTP");
    EdSenha_SMTP->setEchoMode(QLineEdit::Password);
    EdSenha_SMTP->setMaxLength(60);
    gs->addWidget(DBEdServidor_SMTP, 1, 0);
    gs->addWidget(DBEdPorta_SMTP, 1, 1);
    gs->addWidget(DBEdLogin_SMTP, 1, 2);
    gs->addWidget(EdSenha_SMTP, 1, 3);
    auto caixaSmtp = [&](const char* nome, const QString& texto, const char* campo, int l, int c, int n) {
        auto* k = MakeNamed<DBCheckBox>(smtp, nome);
        k->setText(texto);
        k->setDataSource(ds);
        k->setDataField(QString::fromLatin1(campo));
        gs->addWidget(k, l, c, 1, n);
        return k;
    };
    DBCkbAutent_SMTP = caixaSmtp("DBCkbAutent_SMTP", QStringLiteral("Exige Autenticação"), "Autent_SMTP", 2, 0, 1);
    DBCkbNro_AcessoCred = caixaSmtp("DBCkbNro_AcessoCred", QStringLiteral("Requer Conexão SSL"), "Nro_AcessoCred", 2, 1, 2);
    BtnEmailTeste = MakeButton(smtp, "BtnEmailTeste", QStringLiteral("Enviar e-mail de Teste"));
    gs->addWidget(BtnEmailTeste, 2, 3);
    caixaSmtp("DBCkbEmail_Gestor",
              QStringLiteral("Enviar e-mail Automático após a Aprovação da Venda para o Gestor"), "Email_Gestor", 3, 0, 4);
    caixaSmtp("DBCkbEmail_Compromisso",
              QStringLiteral("Enviar e-mail Automático para o Responsável do Compromisso após a Confirmação"),
              "Email_Compromisso", 4, 0, 4);
    LbAvisoSSL = MakeLabel(smtp, "LbAvisoSSL",
                           QStringLiteral("Sem \"Requer Conexão SSL\", a conexão é criptografada só quando o servidor"
                                          " oferece criptografia (STARTTLS); se não oferecer, o login, a senha e as"
                                          " mensagens seguem sem criptografia."));
    LbAvisoSSL->setWordWrap(true);
    gs->addWidget(LbAvisoSSL, 5, 0, 1, 4);
    gs->setColumnStretch(0, 2);
    gs->setColumnStretch(2, 1);

    PgcCfg = MakeNamed<QTabWidget>(this, "PgcCfg");

    // --- Page 0: reminders ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsLembretes"));
        DBCkbLemb_Compromisso = g.caixa(ds, "DBCkbLemb_Compromisso",
                                        QStringLiteral("Usar Lembrete para Agenda de Compromissos"), "Lemb_Compromisso");
        auto hora = [&g](const char* nome, const QString& texto) {
            const int linha = g.proximaLinha();
            g.grade()->addWidget(MakeLabel(g.pai(), nullptr, texto), linha, 0);
            auto* t = MakeNamed<QTimeEdit>(g.pai(), nome);
            t->setDisplayFormat(QStringLiteral("HH:mm"));
            g.grade()->addWidget(t, linha, 1);
            g.grade()->addWidget(MakeLabel(g.pai(), nullptr, QStringLiteral("minutos.")), linha, 2);
            return t;
        };
        EdLemb_MinAnt = hora("EdLemb_MinAnt", QStringLiteral("Agendar Verificação de Compromissos a cada"));
        EdComp_MinAnt = hora("EdComp_MinAnt", QStringLiteral("Tempo padrão para Antecipar o Lembrete"));
        Grade* gp = &g;
        QWidget* vencimentos = MakeNamed<QGroupBox>(g.pai(), "GbVencimentos");
        static_cast<QGroupBox*>(vencimentos)->setTitle(QStringLiteral("Quantos dias antes para o Lembrete do Vencimento do:"));
        Grade v(vencimentos);
        for (auto [campo, texto] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Contratos_DiasAnt", "Contrato Comercial"},
                 {"PPRA_DiasAnt", "Programa de Prevenção de Riscos Ambientais - PPRA"},
                 {"PCMAT_DiasAnt", "Programa de Cond. e Meio Amb. de Trab. na Ind. da Construção - PCMAT"},
                 {"LTCAT_DiasAnt", "Laudo Técnico das Condições Ambientais do Trabalho - LTCAT"},
                 {"PCMSO_DiasAnt", "Programa de Controle Médico de Saúde Ocupacional - PCMSO"},
                 {"CIPA_DiasAnt", "Comissão Interna de Prevenção de Acidentes  - CIPA"},
                 {"Vacinas_DiasAnt", "Vacinas"},
                 {"Servicos_DiasAnt", "Serviços, Treinamentos e outros Laudos"},
                 {"ConvCli_DiasAnt", "Convocação dos Clientes para Realização do Periódico"},
                 {"ExMedPer_DiasAnt", "Exames Médicos Periódicos dos Funcionários"}}) {
            const QByteArray nome = QByteArray("DBEd") + campo;
            v.campo<DBEdit>(ds, nome.constData(), QString::fromUtf8(texto), campo)->setMaximumWidth(60);
        }
        v.fim();
        gp->widget(vencimentos);
        g.caixa(ds, "DBCkbLemb_CliInativos", QStringLiteral("Incluir no Lembrete Empresas com Contratos Cancelados."),
                "Lemb_CliInativos");
        g.fim();
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Lembretes e Compromissos"));
    }

    // --- Page 1: operations ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsOperacional"));
        DBEdVal_DemReint = g.campo<DBEdit>(ds, "DBEdVal_DemReint",
                                           QStringLiteral("Validade do Exame Demissional para Efeito de Reintegração"),
                                           "Val_DemReint", QStringLiteral("dias."));
        DBEdVal_ExCompl = g.campo<DBEdit>(ds, "DBEdVal_ExCompl", QStringLiteral("Quantos dias antes para Realizar Exames Vencendo"),
                                          "Val_ExCompl", QStringLiteral("dias."));
        g.campo<DBEdit>(ds, "DBEdRepLimInfIdade",
                        QStringLiteral("Intervalo do exame médico para os trabalhadores menores de 18 anos "),
                        "RepLimInfIdade", QStringLiteral("Meses."));
        g.campo<DBEdit>(ds, "DBEdRepLimInterIdade",
                        QStringLiteral("Intervalo do exame médico para os trabalhadores entre 18 e 45 anos "),
                        "RepLimInterIdade", QStringLiteral("Meses."));
        g.campo<DBEdit>(ds, "DBEdRepLimSupIdade",
                        QStringLiteral("Intervalo do exame médico para os trabalhadores maiores de 45 anos "),
                        "RepLimSupIdade", QStringLiteral("Meses."));
        CmbtpLevFatRiscos = g.lista(ds, "CmbtpLevFatRiscos", QStringLiteral("Levantamento de Fatores de Riscos"),
                                    "tpLevFatRiscos",
                                    {QStringLiteral("Ambiente de Trabalho e Cargos"), QStringLiteral("Grupo Homogêneo de Exposição")});
        g.caixa(ds, "DBCkbPPP_Exames", QStringLiteral("Imprimir Exames no Perfil (PPP)"), "PPP_Exames");
        g.caixa(ds, "DBCkbMap_PedSenha", QStringLiteral("Confirmar Usuário e Senha no Mapeamento de Riscos"), "Map_PedSenha");
        g.lista(ds, "CmbASO_ExSemRes", QStringLiteral("Atestado (ASO) - Constando Exames sem Resultado"), "ASO_ExSemRes",
                kItensASO);
        g.lista(ds, "CmbASO_ExAlt", QStringLiteral("Constando Exames Alterados"), "ASO_ExAlt", kItensASO);
        g.caixa(ds, "DBCkbASO_ImprExSemRes", QStringLiteral("Imprimir Exames sem Resultado no Atestado (ASO)"),
                "ASO_ImprExSemRes");
        g.caixa(ds, "DBCkbAtend_AltMR", QStringLiteral("Não Permitir Atendimento com o Mapeamento de Riscos Alterado"),
                "Atend_AltMR", true);
        g.caixa(ds, "DBCkbAtend_Avulso", QStringLiteral("Não Permitir Realizar Atendimento Avulso"), "Atend_Avulso", true);
        g.caixa(ds, "DBCkbAtend_SemMR", QStringLiteral("Não Permitir Atendimento sem o Mapeamento de Riscos"),
                "Atend_SemMR", true);
        g.caixa(ds, "DBCkbCA_CadGeral",
                QStringLiteral("Não Permitir Alterar o Cadastro Básico do Sistema fora do Menu Principal"), "CA_CadGeral");
        g.caixa(ds, "DBCkbNroCPF_Obrig",
                QStringLiteral("Tornar Obrigatório o Preenchimento do CPF, Validando e Evitando Duplicidade no Cadastro "
                               "(Recomendável)."),
                "NroCPF_Obrig");
        auto* esocial = MakeNamed<DBRadioGroup>(g.pai(), "DBRgpgerEveSocial");
        esocial->setTitle(QStringLiteral("eSocial - Habilitado"));
        esocial->SetItems({QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("0"), QStringLiteral("1")});
        esocial->SetColumns(2);
        esocial->setDataSource(ds);
        esocial->setDataField(QStringLiteral("gerEveSocial"));
        g.widget(esocial, 2);
        g.caixa(ds, "DBCkbNro_AcessoCli",
                QStringLiteral("Não Permitir Imprimir ASO sem resultado no Módulo Cliente Final"), "Nro_AcessoCli", true);
        g.caixa(ds, "DBCkbRetTrabConvoca", QStringLiteral("Não considerar Retorno ao Trabalho na Convocação"),
                "RetTrabConvoca", true);
        auto* gr = MakeNamed<QGroupBox>(g.pai(), "GbGR_Cfg");
        gr->setTitle(QStringLiteral("Configurações do Grau de Riscos"));
        DBGridGR_Cfg = MakeNamed<DBGrid>(gr, "DBGridGR_Cfg");
        DBGridGR_Cfg->setDataSource(DsGR_Cfg);
        (new QVBoxLayout(gr))->addWidget(DBGridGR_Cfg);
        g.widget(gr);
        g.fim();
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Operacional"));
    }

    // --- Page 2: commercial ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsComercial"));
        CmbCml_ValProposta = g.campo<DBComboBox>(ds, "CmbCml_ValProposta", QStringLiteral("Validade da Proposta Comercial"),
                                                 "Cml_ValProposta", QStringLiteral("dias."));
        CmbCml_ValProposta->SetItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30")});
        g.caixa(ds, "DBCkbCml_VdrCarteira",
                QStringLiteral("Não Permitir que o Vendedor Atenda Clientes da Carteira de outro Vendedor"),
                "Cml_VdrCarteira", true);
        g.caixa(ds, "DBCkbCml_VdrRegioes",
                QStringLiteral("Não Permitir que o Vendedor Efetue Vendas para Clientes fora de suas Regiões Delimitadas"),
                "Cml_VdrRegioes", true);
        g.lista(ds, "CmbCml_AltVlrUnitario", QStringLiteral("Controle de Permissão para Alterar o Valor Unitário no Pedido"),
                "Cml_AltVlrUnitario",
                {QStringLiteral("Não Permitir Alteração"), QStringLiteral("Até o Desconto Máximo Permitido por Vendedor"),
                 QStringLiteral("Permitir Sem Restrições")});
        g.lista(ds, "CmbExibe_Desconto", QStringLiteral("Exibe Desconto na Impressão do Pedido "), "Exibe_Desconto",
                {QStringLiteral("Não Aplicável"), QStringLiteral("Nos Itens"), QStringLiteral("Na Soma Total"),
                 QStringLiteral("Nos Itens e na Soma Total")});
        const char* modelos[3][2] = {{"CmbID_FrmProposta", "ID_FrmProposta"},
                                     {"CmbID_FrmContrato", "ID_FrmContrato"},
                                     {"CmbID_FrmOS", "ID_FrmOS"}};
        for (int i = 0; i < 3; ++i) {
            CmbModelo[i] = MakeNamed<DBIndexComboBox>(g.pai(), modelos[i][0]);
            CmbModelo[i]->setDataSource(ds);
            CmbModelo[i]->setDataField(QString::fromLatin1(modelos[i][1]));
            CmbModelo[i]->SetOffset(1);
            CmbModelo[i]->hide();
        }
        CmbCml_AltComissao = MakeNamed<DBIndexComboBox>(g.pai(), "CmbCml_AltComissao");
        CmbCml_AltComissao->addItems({QStringLiteral("Não Permitir Alteração"),
                                      QStringLiteral("Permitir Alteração Somente Abaixo do Percentual do Vendedor"),
                                      QStringLiteral("Permitir Alteração Sem Restrições")});
        CmbCml_AltComissao->setDataSource(ds);
        CmbCml_AltComissao->setDataField(QStringLiteral("Cml_AltComissao"));
        CmbCml_AltComissao->hide();
        g.fim();
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Comercial"));
    }

    // --- Page 3: finance ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsFinanceiro"));
        g.lista(ds, "CmbTipo_RetImpostos", QStringLiteral("Retenção dos Impostos em Parcelamentos"), "Tipo_RetImpostos",
                {QStringLiteral("Parcelado"), QStringLiteral("Na 1ª Parcela"), QStringLiteral("Na Última Parcela")});
        g.lista(ds, "CmbCobr_BaseVenc", QStringLiteral("Base de Geração do Vencimento da(s) Parcela(s)"), "Cobr_BaseVenc",
                {QStringLiteral("Data de Emissão"), QStringLiteral("Data do Dia (Atual)")});
        g.lista(ds, "CmbCobr_DiaNaoUtil", QStringLiteral("Qual Ação Quando o Vencimento Coincidir em Dia Não-Útil"),
                "Cobr_DiaNaoUtil",
                {QStringLiteral("Manter"), QStringLiteral("Avance para o Primeiro dia Útil"),
                 QStringLiteral("Retroceda para o Primeiro dia Útil")});
        g.caixa(ds, "DBCkbBloqCli_Inadimpl", QStringLiteral("Bloquear Automático Clientes Inadimplentes"), "BloqCli_Inadimpl");
        DBEdDias_BloqCli = g.campo<DBEdit>(ds, "DBEdDias_BloqCli", QStringLiteral("Tolerância após Vencimento"), "Dias_BloqCli",
                                           QStringLiteral("Dias, o qual o Cliente será Considerado Inadimplente."));
        for (int i = 0; i < 3; ++i) {
            const int linha = g.grade()->rowCount();
            g.grade()->addWidget(MakeLabel(g.pai(), nullptr, QString::fromUtf8(kContas[i].texto)), linha, 0, 1, 3);
            auto* codigo = MakeNamed<MaskEdit>(g.pai(), QByteArray("EdCod_Conta").append(char('0' + i)).constData());
            codigo->SetEditMask(QStringLiteral("99.99.999;0; "));
            codigo->setMaximumWidth(90);
            EdCod_Conta[i] = codigo;
            CdsConta[i] = new ClientDataSet(this);
            CdsConta[i]->setObjectName(QStringLiteral("CdsConta%1").arg(i));
            CdsConta[i]->SetRemoteServer(DM1->GlobalMethods);
            CmbConta[i] = MakeNamed<DBLookupComboBox>(g.pai(), QByteArray("CmbConta").append(char('0' + i)).constData());
            CmbConta[i]->setDataSource(ds);
            CmbConta[i]->setDataField(QString::fromLatin1(kContas[i].campo));
            CmbConta[i]->SetListDataSet(CdsConta[i]);
            CmbConta[i]->SetKeyField(QStringLiteral("ID_PlaConta"));
            CmbConta[i]->SetListField(QStringLiteral("Descricao"));
            pListaEscolha(CmbConta[i], [this, i] {
                pRetornaDataSetServer(CdsConta[i], kSQLContas + kCondContas + QStringLiteral(" ORDER BY Descricao"));
            });
            // A choice in the list shows its code.
            ConnectGuarded(CmbConta[i], &QComboBox::activated, this, [this, i](int) { pMostraConta(i); });
            ConnectGuarded(codigo, &QLineEdit::editingFinished, this, [this, i] { pSaiCodigoConta(i); });
            g.grade()->addWidget(codigo, linha + 1, 0);
            g.grade()->addWidget(CmbConta[i], linha + 1, 1, 1, 2);
        }
        auto* feriados = MakeNamed<QGroupBox>(g.pai(), "GbFeriados");
        feriados->setTitle(QStringLiteral("Tabela de feriados fixos"));
        DBGridFeriados = MakeNamed<DBGrid>(feriados, "DBGridFeriados");
        DBGridFeriados->setDataSource(DsFeriados);
        (new QVBoxLayout(feriados))->addWidget(DBGridFeriados);
        g.grade()->addWidget(feriados, g.grade()->rowCount(), 0, 1, 3);
        g.fim();
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Financeiro"));
    }

    // --- Page 4: documentation ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsDocumentacao"));
        CmbtpDocumentacao = g.lista(ds, "CmbtpDocumentacao", QStringLiteral("Impressão da Documentação"), "tpDocumentacao",
                                    {QStringLiteral("Padrão do Vemo"), QStringLiteral("Personalizada")});
        LbPersonalizacao = MakeLabel(g.pai(), "LbPersonalizacao",
                                     QStringLiteral("A personalização da documentação deve ser realizada por Área de "
                                                    "Atuação da empresa"));
        g.widget(LbPersonalizacao);
        DBGridAreas = MakeNamed<DBGrid>(g.pai(), "DBGridAreas");
        DBGridAreas->setDataSource(DsAreas_Atuacao);
        DBGridAreas->SetMultiSelect(true);
        DBGridAreas->SetReadOnly(true);
        // Deactivated areas in grey.
        DBGridAreas->SetRowColorCallback([this](int linha, int papel) -> QVariant {
            if (papel != Qt::ForegroundRole || !CdsAreas_Atuacao->Active())
                return {};
            return fStatusInativo(*CdsAreas_Atuacao, linha) ? QVariant(clMedGray()) : QVariant();
        });
        pCtrlASelecionaTodos(DBGridAreas);
        g.widget(DBGridAreas);
        auto* botoes = new QHBoxLayout;
        BtnIncluirArea = MakeButton(g.pai(), "BtnIncluirArea", QStringLiteral("&Incluir"));
        BtnEditarArea = MakeButton(g.pai(), "BtnEditarArea", QStringLiteral("&Editar"));
        BtnExcluirArea = MakeButton(g.pai(), "BtnExcluirArea", QStringLiteral("&Excluir"));
        botoes->addStretch(1);
        for (QPushButton* b : {BtnIncluirArea, BtnEditarArea, BtnExcluirArea})
            botoes->addWidget(b);
        g.grade()->addLayout(botoes, g.grade()->rowCount(), 0, 1, 3);
        g.fim();
        g.grade()->setRowStretch(g.grade()->rowCount() - 3, 1);
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Documentação"));
        ConnectGuarded(BtnIncluirArea, &QPushButton::clicked, this, [this] { BtnIncluirAreaClick(); });
        ConnectGuarded(BtnEditarArea, &QPushButton::clicked, this, [this] { BtnEditarAreaClick(); });
        ConnectGuarded(BtnExcluirArea, &QPushButton::clicked, this, [this] { BtnExcluirAreaClick(); });
        ConnectGuarded(DBGridAreas, &QAbstractItemView::doubleClicked, this, [this] {
            if (!CdsAreas_Atuacao->IsEmpty())
                BtnEditarAreaClick();
        });
        ConnectGuarded(CmbtpDocumentacao, &QComboBox::activated, this,
                       [this](int i) { LbPersonalizacao->setVisible(i == 1); });
    }

    // --- Page 5: general ---
    {
        Grade g(MakeNamed<QWidget>(PgcCfg, "TsGeral"));
        g.caixa(ds, "DBCkbPesq_CEP", QStringLiteral("Buscar CEP no Web Service"), "Pesq_CEP");
        DBGridImpressao = MakeNamed<DBGrid>(g.pai(), "DBGridImpressao");
        DBGridImpressao->setDataSource(DsVemo_Impressao);
        DBGridImpressao->SetReadOnly(true);
        g.widget(DBGridImpressao);
        BtnPersonalizar = MakeButton(g.pai(), "BtnPersonalizar", QStringLiteral("Personalizar Impressão"));
        g.widget(BtnPersonalizar, 1);
        g.fim();
        g.grade()->setRowStretch(1, 1);
        PgcCfg->addTab(fPaginaRolavel(g.pai()), QStringLiteral("Geral"));
        ConnectGuarded(BtnPersonalizar, &QPushButton::clicked, this, [this] { BtnPersonalizarClick(); });
        ConnectGuarded(DBGridImpressao, &QAbstractItemView::doubleClicked, this, [this] {
            if (BtnPersonalizar->isVisible())
                BtnPersonalizarClick();
        });
    }

    const PainelCadastro painel = fPainelCadastro(this);
    painel.LbUsu_Cad->hide();
    painel.EdUsu_Cad->hide();
    painel.LbDta_Cad->hide();
    painel.EdDta_Cad->hide();
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(smtp);
    layout->addWidget(PgcCfg, 1);
    layout->addWidget(painel.Panel);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnEmailTeste, &QPushButton::clicked, this, [this] { BtnEmailTesteClick(); });
    ConnectGuarded(PgcCfg, &QTabWidget::currentChanged, this, [this](int i) { pPagina(i); });
    ConnectGuarded(DBCkbLemb_Compromisso, &QCheckBox::clicked, this, [this] { pHabLembretes(); });
    resize(860, kMaxFormHeight);
}

void TFrmVemo_Cfg::FormShow()
{
    CursorEspera espera;
    CdsVemo_Cfg->Open();
    m_senhaCarregada = CdsVemo_Cfg->FieldByName(QStringLiteral("Senha_SMTP"))->AsString();
    EdSenha_SMTP->setText(m_senhaCarregada);
    m_lembCarregado = CdsVemo_Cfg->FieldByName(QStringLiteral("Lemb_MinAnt"))->AsInteger();
    m_compCarregado = CdsVemo_Cfg->FieldByName(QStringLiteral("Comp_MinAnt"))->AsInteger();
    EdLemb_MinAnt->setTime(fHoraDosMinutos(m_lembCarregado));
    EdComp_MinAnt->setTime(fHoraDosMinutos(m_compCarregado));
    m_lembreteCarregado = CdsVemo_Cfg->FieldByName(QStringLiteral("Lemb_Compromisso"))->AsString();
    pHabLembretes();
    BtnPersonalizar->setVisible(fIDUsuarioLogado() == kID_UsuarioManutencao);
    m_tpDocCarregado = CdsVemo_Cfg->FieldByName(QStringLiteral("tpDocumentacao"))->AsInteger();
    // The accounts are shown with their codes at once: Confirmar needs them.
    for (int i = 0; i < 3; ++i) {
        const int id = CdsVemo_Cfg->FieldByName(QString::fromLatin1(kContas[i].campo))->AsInteger();
        pRetornaDataSetServer(CdsConta[i], kSQLContas + QStringLiteral(" WHERE ID_PlaConta = %1").arg(id > 0 ? id : -1));
        m_codigoAceito[i] = CdsConta[i]->IsEmpty() ? QString() : CdsConta[i]->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString();
        static_cast<MaskEdit*>(EdCod_Conta[i])->SetText(m_codigoAceito[i]);
    }
    pPagina(PgcCfg->currentIndex());
}

void TFrmVemo_Cfg::pHabLembretes()
{
    const bool ligado = DBCkbLemb_Compromisso->isChecked();
    EdLemb_MinAnt->setEnabled(ligado);
    EdComp_MinAnt->setEnabled(ligado);
}

void TFrmVemo_Cfg::pPagina(int iPagina)
{
    CursorEspera espera;
    const bool primeira = !m_paginasVistas.contains(iPagina);
    m_paginasVistas.insert(iPagina);
    switch (iPagina) {
    case pgOperacional:
        if (!CdsGR_Cfg->Active())
            CdsGR_Cfg->Open();
        DBGridGR_Cfg->SetColumns({QStringLiteral("Grau_Risco"), QStringLiteral("Func_Ranual"), QStringLiteral("Val_AdmDem"),
                                  QStringLiteral("Val_PerDem")},
                                 {QStringLiteral("Grua de Risco"), QStringLiteral("Relat. anual a partir funcionários"),
                                  QStringLiteral("Validade do admissional para demissão (dias)"),
                                  QStringLiteral("Validade do periódico para demissão (dias)")});
        DBGridGR_Cfg->SetReadOnly(fIDUsuarioLogado() != kID_UsuarioManutencao);
        CmbtpLevFatRiscos->setEnabled(CdsVemo_Cfg->FieldByName(QStringLiteral("tpDocumentacao"))->AsInteger() == 1);
        break;
    case pgComercial:
        if (primeira) {
            ClientDataSet* tmp = DM1->CdsTmp;
            pRetornaDataSetServer(tmp, QStringLiteral("SELECT ID_Pack,ID_Form,Descricao FROM Pack_Cfg"
                                                      " WHERE ID_Pack in (81,82,83) ORDER BY Descricao"));
            for (int i = 0; i < 3; ++i) {
                pPreencheCombo(QStringLiteral("ID_Pack = %1").arg(81 + i), CmbModelo[i]);
                CmbModelo[i]->SetOffset(1); // shows the stored model again
            }
            pFechaCDSTmp(tmp);
        }
        break;
    case pgFinanceiro:
        if (primeira) {
            CdsFeriados->Open();
            DBGridFeriados->SetColumns({QStringLiteral("Cod_Feriado"), QStringLiteral("Descricao"), QStringLiteral("UF"),
                                        QStringLiteral("Cod_Municipio"), QStringLiteral("Tipo_Feriado")},
                                       {QStringLiteral("Mês / Dia"), QStringLiteral("Descrição"), QStringLiteral("UF"),
                                        QStringLiteral("Código Município"), QStringLiteral("Tipo")});
            DBGridFeriados->SetColumnPickList(QStringLiteral("Tipo_Feriado"),
                                              {QStringLiteral("Nacional"), QStringLiteral("Estadual"),
                                               QStringLiteral("Municipal")});
        }
        break;
    case pgDocumentacao: {
        if (primeira) {
            CdsAreas_Atuacao->Open();
            DBGridAreas->SetColumns({QStringLiteral("Descricao")}, {QStringLiteral("Área de Atuação")});
        }
        const int tp = CdsVemo_Cfg->FieldByName(QStringLiteral("tpDocumentacao"))->AsInteger();
        CmbtpDocumentacao->setEnabled(m_tpDocCarregado == 0);
        LbPersonalizacao->setVisible(tp == 1);
        pHabBotoesArea();
        break;
    }
    case pgGeral:
        if (primeira) {
            CdsVemo_Impressao->Open();
            DBGridImpressao->SetColumns({QStringLiteral("Descricao")}, {QStringLiteral("Layouts de Impressão")});
        }
        break;
    default:
        break;
    }
}

void TFrmVemo_Cfg::pHabBotoesArea()
{
    const bool temAreas = CdsAreas_Atuacao->Active() && !CdsAreas_Atuacao->IsEmpty();
    BtnEditarArea->setEnabled(temAreas);
    BtnExcluirArea->setEnabled(temAreas);
}

void TFrmVemo_Cfg::pEditaCfg()
{
    if (!CdsVemo_Cfg->IsEditing())
        CdsVemo_Cfg->Edit();
}

void TFrmVemo_Cfg::pMostraConta(int i)
{
    ClientDataSet* lista = CdsConta[i];
    const int id = CdsVemo_Cfg->FieldByName(QString::fromLatin1(kContas[i].campo))->AsInteger();
    if (id > 0 && lista->Locate(QStringLiteral("ID_PlaConta"), id)) {
        m_codigoAceito[i] = lista->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString();
        static_cast<MaskEdit*>(EdCod_Conta[i])->SetText(m_codigoAceito[i]);
    }
}

void TFrmVemo_Cfg::pSaiCodigoConta(int i)
{
    // The mask takes digits only; nothing else reaches the statement.
    QString codigo = static_cast<MaskEdit*>(EdCod_Conta[i])->Text();
    codigo.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (codigo == m_codigoAceito[i])
        return;
    pEditaCfg();
    Field* conta = CdsVemo_Cfg->FieldByName(QString::fromLatin1(kContas[i].campo));
    conta->Clear();
    m_codigoAceito[i].clear();
    if (codigo.isEmpty())
        return;
    ClientDataSet* tmp = DM1->CdsTmp;
    pRetornaDataSetServer(tmp, kSQLContas + kCondContas + QStringLiteral(" AND Cod_PlaConta = %1").arg(QuotedStr(codigo)));
    const bool achou = !tmp->IsEmpty();
    const int id = achou ? tmp->FieldByName(QStringLiteral("ID_PlaConta"))->AsInteger() : 0;
    pFechaCDSTmp(tmp);
    if (!achou) {
        EdCod_Conta[i]->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    conta->SetAsInteger(id);
    m_codigoAceito[i] = codigo;
    if (!CdsConta[i]->Locate(QStringLiteral("ID_PlaConta"), id))
        pRetornaDataSetServer(CdsConta[i], kSQLContas + QStringLiteral(" WHERE ID_PlaConta = %1").arg(id));
}

QWidget* TFrmVemo_Cfg::fControleDoCampo(const QString& sCampo) const
{
    for (int i = 0; i < 3; ++i) {
        if (sCampo == QLatin1String(kContas[i].campo))
            return EdCod_Conta[i];
    }
    if (sCampo == QLatin1String("Dias_BloqCli"))
        return DBEdDias_BloqCli;
    if (sCampo == QLatin1String("Cml_ValProposta"))
        return CmbCml_ValProposta;
    if (sCampo == QLatin1String("Val_DemReint"))
        return DBEdVal_DemReint;
    return DBEdVal_ExCompl;
}

void TFrmVemo_Cfg::BtnOkClick()
{
    ClientDataSet* cfg = CdsVemo_Cfg;
    // 1-7: the required settings, all of the missing ones named at once; the
    // first one's page shows with its control focused.
    if (const QList<ObrigatorioCfg> faltam = fFaltamObrigatoriosCfg(*cfg); !faltam.isEmpty()) {
        PgcCfg->setCurrentIndex(faltam.first().pagina);
        fControleDoCampo(faltam.first().campo)->setFocus();
        MsgBoxAbort(fMsgFaltamObrigatoriosCfg(faltam));
    }
    // 8: the switch to the customised documentation, only without addenda in
    // progress; the server caps the control measures' priorities when it
    // saves the switch.
    if (fPassaParaPersonalizada(m_tpDocCarregado, cfg->FieldByName(QStringLiteral("tpDocumentacao"))->AsInteger())) {
        DataPacket adendos = TDMVemo_CfgClient(DM1->SQLConn).fAdendosAndamento().decode();
        if (!adendos.rows.empty()) {
            QList<AdendoAndamento> lista;
            for (const Row& r : adendos.rows)
                lista.append({r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
            TFrmInformativo form;
            form.Memo_Informativo->clear();
            form.Memo_Informativo->setPlainText(fMsgAdendosAndamento(lista));
            SetTag(&form, 3);
            ShowModal(&form);
            PgcCfg->setCurrentIndex(pgDocumentacao);
            if (CmbtpDocumentacao->isEnabled())
                CmbtpDocumentacao->setFocus();
            Abort();
        }
        if (!Confirma(fPerguntaDocumentacaoPersonalizada()))
            Abort();
    }
    // 9: the password: a changed box replaces it (blank: none).
    if (EdSenha_SMTP->text() != m_senhaCarregada) {
        pEditaCfg();
        const QString senha = EdSenha_SMTP->text();
        cfg->FieldByName(QStringLiteral("Senha_SMTP"))->SetAsString(senha.trimmed().isEmpty() ? QString() : senha);
    }
    // 10-11: the reminder times, in minutes.
    const bool lembretes = cfg->FieldByName(QStringLiteral("Lemb_Compromisso"))->AsString() == QLatin1String("0");
    const int lemb = fMinutosDaHora(EdLemb_MinAnt->time());
    if (const QString recusa = fRecusaIntervaloLembrete(lembretes, lemb); !recusa.isEmpty()) {
        PgcCfg->setCurrentIndex(pgLembretes);
        EdLemb_MinAnt->setFocus();
        MsgBoxAbort(recusa);
    }
    if (lemb != m_lembCarregado) {
        pEditaCfg();
        cfg->FieldByName(QStringLiteral("Lemb_MinAnt"))->SetAsInteger(lemb);
    }
    const int comp = fMinutosDaHora(EdComp_MinAnt->time());
    if (comp != m_compCarregado) {
        pEditaCfg();
        cfg->FieldByName(QStringLiteral("Comp_MinAnt"))->SetAsInteger(comp);
    }
    // 12-13: the tables and the row, in one server transaction.
    for (ClientDataSet* c : {CdsGR_Cfg, CdsFeriados, cfg}) {
        if (c->Active() && c->IsEditing())
            c->Post();
    }
    const bool alterou = cfg->ChangeCount() > 0;
    QList<ClientDataSet*> conjuntos;
    for (ClientDataSet* c : {CdsGR_Cfg, CdsFeriados, cfg}) {
        if (c->Active() && c->ChangeCount() > 0)
            conjuntos.append(c);
    }
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
    // 14: the program reads the new settings at once.
    if (alterou) {
        pRetornaDataSetServer(DM1->CdsCfgConn, QString());
        if (cfg->FieldByName(QStringLiteral("Lemb_Compromisso"))->AsString() != m_lembreteCarregado && FrmPrincipal)
            FrmPrincipal->pAtivaLembrete();
    }
    done(mrOk);
}

void TFrmVemo_Cfg::BtnEmailTesteClick()
{
    if (DBEdServidor_SMTP->text().trimmed().isEmpty()) {
        DBEdServidor_SMTP->setFocus();
        MsgBoxAbort(QStringLiteral("Informe o \"Nome ou IP do Servidor SMTP\" e confirme as configurações antes de enviar"
                                   " a mensagem de teste."));
    }
    bool ok = false;
    const QString para = QInputDialog::getText(this, QStringLiteral("Enviar e-mail de Teste"),
                                               QStringLiteral("Enviar a mensagem de teste para o e-mail:"),
                                               QLineEdit::Normal, DBEdLogin_SMTP->text(), &ok);
    if (ok)
        pEnviaEmailTeste(para);
}

void TFrmVemo_Cfg::pEnviaEmailTeste(const QString& sPara)
{
    if (CdsVemo_Cfg->IsEditing() || CdsVemo_Cfg->ChangeCount() > 0 || EdSenha_SMTP->text() != m_senhaCarregada)
        MsgBoxAbort(QStringLiteral("Confirme as alterações das configurações antes de enviar a mensagem de teste."));
    QString falha;
    {
        CursorEspera espera;
        falha = TDMVemo_CfgClient(DM1->SQLConn).fEnviaEmailTeste(sPara.trimmed());
    }
    if (!falha.isEmpty())
        MsgBoxAbort(falha);
    MsgBox(QStringLiteral("Mensagem de teste enviada para %1.").arg(sPara.trimmed()));
}

void TFrmVemo_Cfg::pAbreAreaForm()
{
    TFrmCadAreas_Atuacao form(this);
    SetTag(form.LbCfg_TopicoDoc, CmbtpDocumentacao->currentIndex() == 1 ? 1 : 0);
    form.SetAreas(CdsAreas_Atuacao);
    ShowModal(&form);
}

void TFrmVemo_Cfg::BtnIncluirAreaClick()
{
    struct Fim {
        TFrmVemo_Cfg* f;
        ~Fim() { f->pHabBotoesArea(); }
    } fim{this};
    CdsAreas_Atuacao->Append();
    pAbreAreaForm();
}

void TFrmVemo_Cfg::BtnEditarAreaClick()
{
    struct Fim {
        TFrmVemo_Cfg* f;
        ~Fim() { f->pHabBotoesArea(); }
    } fim{this};
    pAbreAreaForm();
}

void TFrmVemo_Cfg::BtnExcluirAreaClick()
{
    struct Fim {
        TFrmVemo_Cfg* f;
        ~Fim() { f->pHabBotoesArea(); }
    } fim{this};
    pExcluiSelecionados(CdsAreas_Atuacao, DBGridAreas, true);
    pReabreDataSet(CdsAreas_Atuacao);
}

void TFrmVemo_Cfg::BtnPersonalizarClick()
{
    if (!CdsVemo_Impressao->Active() || CdsVemo_Impressao->IsEmpty())
        return;
    TFrmVemo_CfgImpressao form(CdsVemo_Impressao, this);
    form.LbDsc_Impressao->setText(CdsVemo_Impressao->FieldByName(QStringLiteral("Descricao"))->AsString());
    ShowModal(&form);
}

bool TFrmVemo_Cfg::FormCloseQuery()
{
    for (ClientDataSet* c : {CdsVemo_Cfg, CdsGR_Cfg}) {
        if (c->Active() && (c->IsEditing() || c->ChangeCount() > 0) && !fVerificaAlteracoes(c, true))
            return false;
    }
    if (CdsFeriados->Active() && (CdsFeriados->IsEditing() || CdsFeriados->ChangeCount() > 0))
        return fVerificaAlteracoes(CdsFeriados, false);
    return true;
}

void TFrmVemo_Cfg::FormClose()
{
    for (ClientDataSet* c : {CdsVemo_Cfg, CdsGR_Cfg, CdsFeriados, CdsAreas_Atuacao, CdsVemo_Impressao, CdsConta[0],
                             CdsConta[1], CdsConta[2]}) {
        if (!c->Active())
            continue;
        if (c->IsEditing())
            c->Cancel();
        c->CancelUpdates();
        c->Close();
    }
}

} // namespace vemo

#include "moc_UVemo_Cfg.cpp"
