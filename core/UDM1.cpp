#include "UDM1.h"

#include "MainWindowState.h"
#include "ULogin.h"
#include "UPermissao.h"
#include "UServerClasses.h"

#include "platform/data/Errors.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace vemo {

TDM1* DM1 = nullptr;

namespace {

// Creates the data module's proxy on the connection, calls its SetSQL method
// once and lets the proxy go (also when the call fails).
template <typename Proxy, typename... P, typename... A>
void setSQL(remote::RemoteConnection* connection, bool (Proxy::*method)(P...), const A&... args)
{
    Proxy proxy(connection);
    (proxy.*method)(args...);
}

// How a module dataset's insert, edit and delete are checked.
enum class Regra : quint8 {
    Direitos,         // the rights of its menu group (edit only while its Tag is positive)
    Nenhuma,          // no check
    CadastroBase,     // every change refused (base and legal catalogue)
    Enq_Legais,       // insert and delete only for the maintenance user
    SupervisorInclui, // insert only by a supervisor
    Compromissos,     // the rights of its menu group, only while its Tag is positive
};

struct Modulo {
    ClientDataSet* TDM1::*cds;
    const char* nome;
    int tag;
    const char* provedor;
    RemoteProviderConnection* TDM1::*dm;
    int grupo;
    Regra regra;
    bool ownerData;         // the apply sends the module panel's hint
    bool reconcilia = true; // a reconcile error raises the server's message
};

using R = Regra;
constexpr bool OD = true; // owner data
constexpr bool SemReconcile = false;

// The module datasets: name, module id (Tag), provider, server data module,
// menu group, check, owner data.
const Modulo kModulos[] = {
    {&TDM1::CdsEmpresas, "CdsEmpresas", 200, "DspEmpresas", &TDM1::DMEmpresas, 30, R::Direitos, OD},
    {&TDM1::CdsCNAE, "CdsCNAE", 1, "DspCNAE", &TDM1::DMCNAE, 1, R::Direitos, false},
    {&TDM1::CdsCfg_Anamnese, "CdsCfg_Anamnese", 100, "DspCfg_Anamnese", &TDM1::DMCfg_Anamnese, 30, R::Direitos, OD},
    {&TDM1::CdsCID10, "CdsCID10", 2, "DspCID10", &TDM1::DMCID10, 0, R::CadastroBase, false},
    {&TDM1::CdsCBO_Ocupacoes, "CdsCBO_Ocupacoes", 3, "DspCBO_Ocupacoes", &TDM1::DMCBO, 1, R::Direitos, OD},
    {&TDM1::CdsPerg_Grupos, "CdsPerg_Grupos", 101, "DspPerg_Grupos", &TDM1::DMCfg_Anamnese, 30, R::Direitos, false},
    {&TDM1::CdsPerg_Anamnese, "CdsPerg_Anamnese", 103, "DspPerg_Anamnese", &TDM1::DMCfg_Anamnese, 30, R::Direitos,
     false},
    {&TDM1::CdsProdutos, "CdsProdutos", 0, "DspProdutos", &TDM1::DMProdutos, 1, R::Direitos, OD},
    {&TDM1::CdsMat_Biologicos, "CdsMat_Biologicos", 0, "DspMat_Biologicos", &TDM1::DMProdutos, 0, R::Nenhuma, false},
    {&TDM1::CdsVac_Fabricantes, "CdsVac_Fabricantes", 105, "DspVac_Fabricantes", &TDM1::DMProdutos, 1, R::Direitos,
     false},
    {&TDM1::CdsVac_Campanhas, "CdsVac_Campanhas", 6, "DspVac_Campanhas", &TDM1::DMProdutos, 1, R::Direitos, false},
    {&TDM1::CdsEPI, "CdsEPI", 7, "DspEPI", &TDM1::DMEPI, 1, R::Direitos, false},
    {&TDM1::CdsEPI_Fabricantes, "CdsEPI_Fabricantes", 106, "DspEPI_Fabricantes", &TDM1::DMEPI, 1, R::Direitos, false},
    {&TDM1::CdsEPI_Tipos, "CdsEPI_Tipos", 107, "DspEPI_Tipos", &TDM1::DMEPI, 1, R::Direitos, false},
    {&TDM1::CdsEPC, "CdsEPC", 8, "DspEPC", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsUni_Medida, "CdsUni_Medida", 9, "DspUni_Medida", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsTec_Utilizadas, "CdsTec_Utilizadas", 10, "DspTec_Utilizadas", &TDM1::DMCadastros, 1, R::Direitos,
     false},
    {&TDM1::CdsEquipamentos, "CdsEquipamentos", 11, "DspEquipamentos", &TDM1::DMEquipamentos, 1, R::Direitos, OD},
    {&TDM1::CdsRiscos, "CdsRiscos", 14, "DspRiscos", &TDM1::DMRiscos, 1, R::Direitos, OD},
    {&TDM1::CdsAgentes, "CdsAgentes", 108, "DspAgentes", &TDM1::DMRiscos, 1, R::Direitos, OD},
    {&TDM1::CdsMed_Controle, "CdsMed_Controle", 0, "DspMed_Controle", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsEnq_Legais, "CdsEnq_Legais", 109, "DspEnq_Legais", &TDM1::DMCadastros, 1, R::Enq_Legais, false},
    {&TDM1::CdsFon_Geradoras, "CdsFon_Geradoras", 110, "DspFon_Geradoras", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsMei_Propagacao, "CdsMei_Propagacao", 111, "DspMei_Propagacao", &TDM1::DMCadastros, 1, R::Direitos,
     false},
    {&TDM1::CdsVia_Penetracao, "CdsVia_Penetracao", 112, "DspVia_Penetracao", &TDM1::DMCadastros, 1, R::Direitos,
     false},
    {&TDM1::CdsPos_DanSaude, "CdsPos_DanSaude", 113, "DspPos_DanSaude", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsCon_Laudos, "CdsCon_Laudos", 0, "DspCon_Laudos", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsFuncoes, "CdsFuncoes", 0, "DspFuncoes", &TDM1::DMFuncoes, 0, R::Nenhuma, OD},
    {&TDM1::CdsRec_Medicas, "CdsRec_Medicas", 115, "DspRec_Medicas", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsSetores, "CdsSetores", 0, "DspSetores", &TDM1::DMSetores, 0, R::Nenhuma, OD},
    {&TDM1::CdsParceiros, "CdsParceiros", 19, "DspParceiros", &TDM1::DMParceiros, 1, R::Direitos, OD},
    {&TDM1::CdsFornecedores, "CdsFornecedores", 18, "DspFornecedores", &TDM1::DMFornecedores, 1, R::Direitos, OD},
    {&TDM1::CdsContatos, "CdsContatos", 116, "DspContatos", &TDM1::DMContatos, 1, R::Direitos, OD},
    {&TDM1::CdsProfissionais, "CdsProfissionais", 117, "DspProfissionais", &TDM1::DMProfissionais, 1, R::Direitos,
     OD},
    {&TDM1::CdsCta_Bancarias, "CdsCta_Bancarias", 20, "DspCta_Bancarias", &TDM1::DMBancos, 1, R::Direitos, OD},
    {&TDM1::CdsBancos, "CdsBancos", 118, "DspBancos", &TDM1::DMBancos, 1, R::Direitos, OD},
    {&TDM1::CdsCond_Pgto, "CdsCond_Pgto", 21, "DspCond_Pgto", &TDM1::DMCond_Pgto, 1, R::Direitos, OD},
    {&TDM1::CdsCto_Custos, "CdsCto_Custos", 22, "DspCto_Custos", &TDM1::DMPla_Contas, 1, R::Direitos, OD},
    {&TDM1::CdsClientes, "CdsClientes", 24, "DspClientes", &TDM1::DMClientes, 1, R::Direitos, OD},
    {&TDM1::CdsProspects, "CdsProspects", 40, "DspProspects", &TDM1::DMProspects, 3, R::Direitos, false,
     SemReconcile},
    {&TDM1::CdsRegioes, "CdsRegioes", 0, "DspRegioes", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsCtg_Produtos, "CdsCtg_Produtos", 121, "DspCtg_Produtos", &TDM1::DMProdutos, 1, R::Direitos, false},
    {&TDM1::CdsUsuarios, "CdsUsuarios", 201, "DspUsuarios", &TDM1::DMUsuarios, 30, R::SupervisorInclui, OD},
    {&TDM1::CdsMidias, "CdsMidias", 122, "DspMidias", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsMunicipios, "CdsMunicipios", 0, "DspMunicipios", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsTab_CodServico, "CdsTab_CodServico", 204, "DspTab_CodServico", &TDM1::DMCadastros, 30, R::Direitos,
     false},
    {&TDM1::CdsGHE, "CdsGHE", 125, "DspGHE", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsCoberturas, "CdsCoberturas", 126, "DspCoberturas", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsEstruturas, "CdsEstruturas", 127, "DspEstruturas", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsJanelas, "CdsJanelas", 128, "DspJanelas", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsPisos, "CdsPisos", 129, "DspPisos", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsVentilacoes, "CdsVentilacoes", 130, "DspVentilacoes", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsIluminacoes, "CdsIluminacoes", 131, "DspIluminacoes", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsFuncionarios, "CdsFuncionarios", 160, "DspFuncionarios", &TDM1::DMFuncionarios, 1, R::Direitos, OD},
    {&TDM1::CdsCli_Funcionarios, "CdsCli_Funcionarios", 0, "DspCli_Funcionarios", &TDM1::DMFuncionarios, 0,
     R::Nenhuma, false},
    {&TDM1::CdsMot_CancContr, "CdsMot_CancContr", 123, "DspMot_CancContr", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsAtendimentos, "CdsAtendimentos", 320, "DspAtendimentos", &TDM1::DMAtendimentos, 4, R::Direitos, OD},
    {&TDM1::CdsMedicamentos, "CdsMedicamentos", 132, "DspMedicamentos", &TDM1::DMCadastros, 2, R::Direitos, false},
    {&TDM1::CdsPar_Audio, "CdsPar_Audio", 0, "DspPar_Audio", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsPar_AcVisual, "CdsPar_AcVisual", 0, "DspPar_AcVisual", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsMotAfast, "CdsMotAfast", 135, "DspMotAfast", &TDM1::DMCadastros, 1, R::Direitos, false},
    {&TDM1::CdsAfastamento, "CdsAfastamento", 323, "DspAfastamento", &TDM1::DMAfastamento, 4, R::Direitos, OD},
    {&TDM1::CdsGuia_Enc, "CdsGuia_Enc", 321, "DspGuia_Enc", &TDM1::DMAtendimentos, 4, R::Direitos, OD},
    {&TDM1::CdsHist_Titulo, "CdsHist_Titulo", 136, "DspHist_Titulo", &TDM1::DMCadastros, 7, R::Direitos, false},
    {&TDM1::CdsMot_CancTit, "CdsMot_CancTit", 137, "DspMot_CancTit", &TDM1::DMCadastros, 7, R::Direitos, false},
    {&TDM1::CdsPar_Clientes, "CdsPar_Clientes", 155, "DspPar_Clientes", &TDM1::DMCli_Parceiros, 1, R::Direitos, false,
     SemReconcile},
    {&TDM1::CdsCAT, "CdsCAT", 322, "DspCAT", &TDM1::DMAfastamento, 4, R::Direitos, OD},
    {&TDM1::CdsCli_Lotacoes, "CdsCli_Lotacoes", 15, "DspCli_Lotacoes", &TDM1::DMClientes, 1, R::Direitos, false},
    {&TDM1::CdsCli_Cargos, "CdsCli_Cargos", 16, "DspCli_Cargos", &TDM1::DMClientes, 1, R::Direitos, false},
    {&TDM1::CdsVemo_Perfis, "CdsVemo_Perfis", 202, "DspVemo_Perfis", &TDM1::DMUsuarios, 30, R::SupervisorInclui,
     false},
    {&TDM1::CdsTab_Precos, "CdsTab_Precos", 42, "DspTab_Precos", &TDM1::DMProdutos, 3, R::Direitos, false},
    {&TDM1::CdsCompromissos, "CdsCompromissos", 0, "DspCompromissos", &TDM1::DMUsuarios, 3, R::Compromissos, false},
    {&TDM1::CdsTipos_Compromisso, "CdsTipos_Compromisso", 0, "DspTipos_Compromisso", &TDM1::DMCadastros, 0,
     R::Nenhuma, false},
    {&TDM1::CdseSocial_Eventos, "CdseSocial_Eventos", 8, "DspeSocial_Eventos", &TDM1::DMCadastros, 0, R::Nenhuma,
     false},
    {&TDM1::CdsParteAtiginda, "CdsParteAtiginda", 135, "DspParteAtiginda", &TDM1::DMCadastros, 0, R::Nenhuma, false},
    {&TDM1::CdsAgenteCausador, "CdsAgenteCausador", 135, "DspAgenteCausador", &TDM1::DMCadastros, 0, R::Nenhuma,
     false},
    {&TDM1::CdsAtivPericInsal, "CdsAtivPericInsal", 135, "DspAtivPericInsal", &TDM1::DMCadastros, 0, R::Nenhuma,
     false},
};

// A value of the logged user's row; 0 when no one is logged.
int usuarioLogado(const TDM1& dm, const char* campo)
{
    const Field* f = dm.CdsUsuConn->Active() ? dm.CdsUsuConn->FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsInteger() : 0;
}

// The rights check of a dataset operation: refusal message and silent abort.
void direito(int grupo, const ClientDataSet& ds, qint16 operacao)
{
    fPermissao(qint16(grupo), qint16(ds.Tag()), 0, nivModulo, operacao, true, true);
}

// Sets a calculated field the dataset has (the field lists are the record
// forms'): empty text clears it.
void calcula(ClientDataSet& ds, const char* campo, const QString& valor)
{
    if (Field* f = ds.FindField(QLatin1String(campo)); f && f->IsCalculated()) {
        if (valor.isEmpty())
            f->Clear();
        else
            f->SetAsString(valor);
    }
}

QVariant valor(const ClientDataSet& ds, const char* campo)
{
    const Field* f = ds.FindField(QLatin1String(campo));
    return f ? f->Value() : QVariant();
}

QString porCodigo(const QVariant& codigo, std::initializer_list<std::pair<int, const char*>> textos)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    if (codigo.isValid() && !codigo.isNull() && ok) {
        for (const auto& [c, t] : textos)
            if (c == n)
                return QString::fromUtf8(t);
    }
    return {};
}

} // namespace

QString fMsgCadastroBase()
{
    return QStringLiteral("Não é permitido qualquer manutenção nos cadastros base e legal do Software Vemo®. Para mais "
                          "informações, consulte o Supervisor Vemo® ou o Suporte Técnico.");
}

QString fTipoExameCalcAtendimento(const QVariant& Tipo_Exame)
{
    return porCodigo(Tipo_Exame, {{2, "Admissional"}, {3, "Periódico"}, {4, "Ret. Trabalho"}, {5, "Mud. Função"},
                                  {6, "Demissional"}, {7, "Monitoração Pontual"}, {8, "Complementares"}});
}

QString fTipoExameCalcGuia(const QVariant& Tipo_Exame)
{
    return porCodigo(Tipo_Exame, {{2, "Admissional"}, {3, "Periódico"}, {4, "Retorno ao Trabalho"},
                                  {5, "Mudança de Função"}, {6, "Demissional"}, {7, "Consulta Médica"}});
}

QString fStatusCalcGuia(const QVariant& Status)
{
    return Status.toInt() == 0 && !Status.isNull() ? QStringLiteral("Em Aberto") : QStringLiteral("Concluída");
}

QString ftpCatCalc(const QVariant& tpCat)
{
    return porCodigo(tpCat, {{1, "Inicial"}, {2, "Reabertura"}, {3, "Comunicação de Óbito"}});
}

QString fDscSexo(const QVariant& RESTRSEXO)
{
    const QString s = RESTRSEXO.toString();
    if (s == QLatin1String("5"))
        return QStringLiteral("Ambos");
    if (s == QLatin1String("3"))
        return QStringLiteral("Mulheres");
    return QStringLiteral("Homens");
}

QString fVersaoCalc(const QVariant& Versao)
{
    return !Versao.isNull() && Versao.toInt() > 0 ? Versao.toString() : QString();
}

TDM1::TDM1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    const auto credentials = remote::TransportCredentials::load();
    const auto transport = remote::TransportSettings::load();

    SQLConn = new remote::RemoteConnection(this);
    SQLConn->setObjectName(QStringLiteral("SQLConn"));
    SQLConn->SetPort(2113);
    remote::ApplySettings(*SQLConn, credentials, transport);

    SQLConnQRTN = new remote::RemoteConnection(this);
    SQLConnQRTN->setObjectName(QStringLiteral("SQLConnQRTN"));
    SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
    remote::ApplySettings(*SQLConnQRTN, credentials, transport);

    GlobalMethods = provider("GlobalMethods", "TServerMethods");
    DMEmpresas = provider("DMEmpresas", "TDMEmpresas");
    DMCNAE = provider("DMCNAE", "TDMCNAE");
    DMVemo_CFG = provider("DMVemo_CFG", "TDMVemo_Cfg");
    DMCfg_Anamnese = provider("DMCfg_Anamnese", "TDMCfg_Anamnese");
    DMCID10 = provider("DMCID10", "TDMCID10");
    DMCBO = provider("DMCBO", "TDMCBO");
    DMProdutos = provider("DMProdutos", "TDMProdutos");
    DMEPI = provider("DMEPI", "TDMEPI");
    DMCadastros = provider("DMCadastros", "TDMCadastros");
    DMEquipamentos = provider("DMEquipamentos", "TDMEquipamentos");
    DMRiscos = provider("DMRiscos", "TDMRiscos");
    DMFuncoes = provider("DMFuncoes", "TDMFuncoes");
    DMSetores = provider("DMSetores", "TDMSetores");
    DMParceiros = provider("DMParceiros", "TDMParceiros");
    DMFornecedores = provider("DMFornecedores", "TDMFornecedores");
    DMContatos = provider("DMContatos", "TDMContatos");
    DMProfissionais = provider("DMProfissionais", "TDMProfissionais");
    DMBancos = provider("DMBancos", "TDMBancos");
    DMCond_Pgto = provider("DMCond_Pgto", "TDMCond_Pgto");
    DMPla_Contas = provider("DMPla_Contas", "TDMPla_Contas");
    DMClientes = provider("DMClientes", "TDMClientes");
    DMProspects = provider("DMProspects", "TDMProspects");
    DMUsuarios = provider("DMUsuarios", "TDMUsuarios");
    DMFuncionarios = provider("DMFuncionarios", "TDMFuncionarios");
    DMAtendimentos = provider("DMAtendimentos", "TDMAtendimentos");
    DMEx_Avaliacao = provider("DMEx_Avaliacao", "TDMEX_Avaliacao");
    DMAfastamento = provider("DMAfastamento", "TDMAbsenteismo");
    DMAgendamento = provider("DMAgendamento", "TDMAgendamento");
    DMCaixaRecepcao = provider("DMCaixaRecepcao", "TDMCaixaRecepcao");
    DMComercial = provider("DMComercial", "TDMComercial");
    DMFinanceiro = provider("DMFinanceiro", "TDMFinanceiro");
    DMCli_Parceiros = provider("DMCli_Parceiros", "TDMCli_Parceiros");

    CdsTmp = dataSet("CdsTmp");
    CdsEmpConn = dataSet("CdsEmpConn");
    CdsEmpConn->SetTag(1);
    CdsCli_Cfg = dataSet("CdsCli_Cfg");
    CdsCli_Cfg->SetCommandText(QStringLiteral(
        "SELECT CA.ID_Cliente, CA.ID_TabPreco, CA.Atendimento, CA.ID_Contrato, CA.ID_MapRisco, CA.Bloqueado,"
        " CA.Tipo_Prontuario, CA.ID_AnamProntuario, CA.ID_FrmProntuario, CA.Tipo_ExFisico, CA.ID_AnamExFisico,"
        " CA.ID_FrmExFisico, CA.Tipo_Audio, CA.ID_AnamAudio, CA.ID_FrmAudio, CA.Tipo_ASO, CA.ID_FrmASO,"
        " CA.Tipo_GuiaEnc, CA.ID_FrmGuiaEnc, CA.Ass_MedCoord, CA.Ass_MedExam, CA.Ass_ProfTec, CA.Atend_Max_Dia,"
        " CA.SESMT_UnidAtend, CC.ID_Empresa, CC.Dta_FinContrato, CC.Status, CA.eSocial, CA.gerEvS2230"
        " FROM Cli_AD CA LEFT JOIN Cli_Contratos CC ON CC.ID_Contrato = CA.ID_Contrato"));

    CdsUsuConn = dataSet("CdsUsuConn");
    CdsUsuConn->SetRemoteServer(GlobalMethods);
    CdsCfgConn = dataSet("CdsCfgConn");
    CdsCfgConn->SetRemoteServer(GlobalMethods);
    CdsCfgConn->SetCommandText(QStringLiteral(
        "SELECT Servidor_SMTP, Autent_SMTP, Porta_SMTP, Login_SMTP, Senha_SMTP, Email_Gestor, Email_Compromisso,"
        " Lemb_Compromisso, Lemb_MinAnt, Comp_MinAnt, Lemb_CliInativos, Contratos_DiasAnt, PPRA_DiasAnt,"
        " PCMAT_DiasAnt, LTCAT_DiasAnt, PCMSO_DiasAnt, CroAcoesMetas_DiasAnt, CIPA_DiasAnt, Vacinas_DiasAnt,"
        " Servicos_DiasAnt, ConvCli_DiasAnt, ExMedPer_DiasAnt, Map_PedSenha, Atend_Avulso, Atend_SemMR, Atend_AltMR,"
        " Atend_Alterar, PPP_Exames, ASO_ExSemRes, ASO_ExAlt, ASO_ImprExSemRes, Val_DemReint, Val_ExCompl, Pesq_CEP,"
        " NroDocto_Obrig, NroCPF_Obrig, CA_CadGeral, Tipo_RetImpostos, Cobr_BaseVenc, Cobr_DiaNaoUtil,"
        " BloqCli_Inadimpl, Dias_BloqCli, Cml_ValProposta, Cml_AltVlrUnitario, Exibe_Desconto, gerEveSocial,"
        " Nro_AcessoCli, Nro_AcessoCred, tpLevFatRiscos, tpDocumentacao, ProntAnexo, RetTrabConvoca"
        " FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    CdsEmpConn->SetCommandText(QStringLiteral(
        "SELECT E.ID_Pessoa AS ID_Empresa, E.Nome, E.Nro_Docto, E.IE_RG, E.CCM_NIT, E.Tipo_End, E.Endereco,"
        " E.End_Nro, E.Complemento, E.Bairro, E.Cod_Municipio, M.Nome AS Municipio, E.Cep, E.UF, E.Fone1, E.Email,"
        " E.Site, Cfg.ID_RespTecnico, Cfg.ID_GerenteCml, Cfg.Tipo_PPRA, Cfg.ID_FrmPPRABase, Cfg.ID_FrmPPRAAdendo,"
        " Cfg.ID_FrmPPRARenova, Cfg.ID_FrmPPRAAnexoI, Cfg.ID_FrmPPRAAnexoII, Cfg.ID_FrmPPRAAnexoIII,"
        " Cfg.ID_FrmPPRAAnexoIV, Cfg.Tipo_LTCAT, Cfg.ID_FrmLTCATBase, Cfg.ID_FrmLTCATAnexoI, Cfg.Tipo_PCMSO,"
        " Cfg.ID_FrmPCMSOBase, Cfg.ID_FrmPCMSOAdendo, Cfg.ID_FrmPCMSORenova, Cfg.ID_FrmPCMSOAnexoI,"
        " Cfg.ID_FrmPCMSOAnexoII, Cfg.ID_AnamProntuario, Cfg.ID_FrmProntuario, Cfg.ID_AnamExFisico,"
        " Cfg.ID_FrmExFisico, Cfg.ID_AnamAudio, Cfg.ID_FrmAudio, Cfg.ID_FrmASO, Cfg.ID_FrmGuiaEnc, Cfg.ID_FrmAnotMed,"
        " Cfg.ID_FrmReceitMed, Cfg.ID_FrmPPP, Cfg.ID_FrmRelAnual, Cfg.Atend_Hora_Ini, Cfg.Atend_Max_Manha,"
        " Cfg.Atend_Inter_Ini, Cfg.Atend_Inter_Fin, Cfg.Atend_Hora_Fin, Cfg.Atend_Max_Tarde, Cfg.Atend_Intervalo,"
        " Cfg.Cons_Agen_Prz, Cfg.Cons_Canc_Prz, Cfg.Atend_Recepcao, Cfg.Encaixes, Cfg.Pct_IR, Cfg.Vlr_IR,"
        " Cfg.Pct_CSLL, Cfg.Pct_PIS, Cfg.Pct_Cofins, Cfg.Vlr_Contrib, Cfg.Pct_INSS, Cfg.Pct_Reajuste,"
        " Cfg.ID_TabCodServico, Cfg.NFe, Cfg.Tipo_NF, Cfg.Baixa_Cheque, Cfg.Logotipop, ENFe.App_NFe"
        " FROM Pessoas E INNER JOIN Emp_Cfg Cfg ON Cfg.ID_Empresa = E.ID_Pessoa"
        " LEFT JOIN Emp_NFE ENFe ON ENFe.ID_Empresa = E.ID_Pessoa"
        " LEFT JOIN Municipios M ON M.Cod_Municipio = E.Cod_Municipio"));
    CdsUsu_Menus = dataSet("CdsUsu_Menus");
    CdsUsu_Modulos = dataSet("CdsUsu_Modulos");
    CdsUsu_Recursos = dataSet("CdsUsu_Recursos");

    pCriaModulos();

    DM1 = this;
    m_handlerAnterior = SetApplicationExceptionHandler([this](const std::exception_ptr& e) {
        ApplicationEventsException(e);
    });
}

TDM1::~TDM1()
{
    SetApplicationExceptionHandler(std::move(m_handlerAnterior));
    // The program's end is the user's log-out.
    pLogoutServidor();
    CloseServer();
    if (DM1 == this)
        DM1 = nullptr;
}

QString TDM1::FallbackGatewayHost()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Gateway/FallbackHost"), QStringLiteral("gateway.vemoq5.com.br")).toString();
}

RemoteProviderConnection* TDM1::provider(const char* name, const char* serverClass)
{
    auto* p = new RemoteProviderConnection(SQLConn, QString::fromLatin1(serverClass), this);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

ClientDataSet* TDM1::dataSet(const char* name)
{
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

void TDM1::pCriaModulos()
{
    for (const Modulo& m : kModulos) {
        ClientDataSet* ds = dataSet(m.nome);
        this->*m.cds = ds;
        ds->SetTag(m.tag);
        ds->SetProviderName(QString::fromLatin1(m.provedor));
        ds->SetRemoteServer(this->*m.dm);

        const int grupo = m.grupo;
        switch (m.regra) {
        case Regra::Nenhuma:
            break;
        case Regra::Direitos:
            ds->BeforeInsert = [grupo](ClientDataSet& d) { direito(grupo, d, opIncluir); };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) { direito(grupo, d, opExcluir); };
            break;
        case Regra::Compromissos:
            ds->BeforeInsert = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opIncluir);
            };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opExcluir);
            };
            break;
        case Regra::CadastroBase:
            ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [](ClientDataSet&) {
                MsgBoxAbort(fMsgCadastroBase());
            };
            break;
        case Regra::Enq_Legais: {
            auto soManutencao = [this, grupo](ClientDataSet& d, qint16 operacao) {
                if (usuarioLogado(*this, "ID_Usuario") != kID_UsuarioManutencao)
                    MsgBoxAbort(fMsgCadastroBase());
                direito(grupo, d, operacao);
            };
            ds->BeforeInsert = [soManutencao](ClientDataSet& d) { soManutencao(d, opIncluir); };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [soManutencao](ClientDataSet& d) { soManutencao(d, opExcluir); };
            break;
        }
        case Regra::SupervisorInclui:
            ds->BeforeInsert = [this](ClientDataSet&) {
                if (usuarioLogado(*this, "Tipo_Usuario") != 1)
                    MsgBoxAbort(QStringLiteral("Esta operação pode ser executada somente por um Supervisor Vemo®. Para "
                                               "mais informações, consulte Suporte Técnico."));
            };
            ds->BeforeEdit = [grupo](ClientDataSet& d) {
                if (d.Tag() > 0)
                    direito(grupo, d, opAlterar);
            };
            ds->BeforeDelete = [grupo](ClientDataSet& d) { direito(grupo, d, opExcluir); };
            break;
        }

        if (m.ownerData) {
            ds->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
                ownerData = QVariant(mainWindowState().CpgModulos.Hint);
            };
        }
        if (m.reconcilia) {
            ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
                RaiseDatabaseError(e.message);
            };
        }
    }

    // Calculated fields, set when the dataset's field list has them.
    auto interno = [](ClientDataSet& d) { return d.State() == DataSetState::InternalCalc; };
    CdsAtendimentos->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "Tipo_ExameCalc", fTipoExameCalcAtendimento(valor(d, "Tipo_Exame")));
    };
    CdsGuia_Enc->OnCalcFields = [interno](ClientDataSet& d) {
        if (!interno(d))
            return;
        calcula(d, "Tipo_ExameCalc", fTipoExameCalcGuia(valor(d, "Tipo_Exame")));
        calcula(d, "StatusCalc", fStatusCalcGuia(valor(d, "Status")));
    };
    CdsCAT->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "tpCatCalc", ftpCatCalc(valor(d, "tpCat")));
    };
    CdsCID10->OnCalcFields = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "DscSexo", fDscSexo(valor(d, "RESTRSEXO")));
    };
    const auto versao = [interno](ClientDataSet& d) {
        if (interno(d))
            calcula(d, "VersaoCalc", fVersaoCalc(valor(d, "Versao")));
    };
    CdsCNAE->OnCalcFields = versao;
    CdsCBO_Ocupacoes->OnCalcFields = versao;
}

QWidget* TDM1::fFormAberto(const QString& sNome) const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(sNome, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void TDM1::CloseServer()
{
    // The logged-in context stays for the life of the program (a reconnection
    // goes on with the same user and company); every other dataset goes.
    const ClientDataSet* mantidos[] = {CdsUsuConn, CdsEmpConn, CdsCfgConn, CdsCli_Cfg};
    for (ClientDataSet* ds : findChildren<ClientDataSet*>()) {
        if (std::find(std::begin(mantidos), std::end(mantidos), ds) == std::end(mantidos))
            ds->Close();
    }
    SQLConn->Close();
    SQLConnQRTN->Close();
}

void TDM1::pSetDMBancos(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMBancosClient::SetSQLBancos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCadastros(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCadastrosClient::SetSQLCadastros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCfg_Anamnese(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCfg_AnamneseClient::SetSQLCfg_Anamnese, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCli_Parceiros(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCli_ParceirosClient::SetSQLCli_Parceiros, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCNAE(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMCNAEClient::SetSQLCNAE, iSQLDataSet, sWhere);
}

void TDM1::pSetDMEPI(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMEPIClient::SetSQLEPI, iSQLDataSet, sWhere);
}

void TDM1::pSetDMFornecedores(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMFornecedoresClient::SetSQLFornecedores, iSQLDataSet, sWhere);
}

void TDM1::pSetDMPla_Contas(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMPla_ContasClient::SetSQLPla_Contas, iSQLDataSet, sWhere);
}

void TDM1::pSetDMProspects(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMProspectsClient::SetSQLProspects, iSQLDataSet, sWhere);
}

void TDM1::pSetDMRiscos(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMRiscosClient::SetSQLRiscos, iSQLDataSet, sWhere);
}

void TDM1::pSetDMUsuarios(qint16 iSQLDataSet, const QString& sWhere)
{
    setSQL(SQLConn, &TDMUsuariosClient::SetSQLUsuarios, iSQLDataSet, sWhere);
}

void TDM1::pSetDMCBO(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCBOClient::SetSQLCBO, sWhere);
}

void TDM1::pSetDMCID10(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCID10Client::SetSQLCID10, sWhere);
}

void TDM1::pSetDMCond_Pgto(const QString& sWhere)
{
    setSQL(SQLConn, &TDMCond_PgtoClient::SetSQLCond_Pgto, sWhere);
}

void TDM1::pSetDMContatos(const QString& sWhere)
{
    setSQL(SQLConn, &TDMContatosClient::SetSQLContatos, sWhere);
}

void TDM1::pSetDMEmpresas(const QString& sWhere)
{
    setSQL(SQLConn, &TDMEmpresasClient::SetSQLEmpresas, sWhere);
}

void TDM1::pSetDMEquipamentos(const QString& sWhere)
{
    setSQL(SQLConn, &TDMEquipamentosClient::SetSQLEquipamentos, sWhere);
}

void TDM1::pSetDMFuncoes(const QString& sWhere)
{
    setSQL(SQLConn, &TDMFuncoesClient::SetSQLFuncoes, sWhere);
}

void TDM1::pSetDMParceiros(const QString& sWhere)
{
    setSQL(SQLConn, &TDMParceirosClient::SetSQLParceiros, sWhere);
}

void TDM1::pSetDMProfissionais(const QString& sWhere)
{
    setSQL(SQLConn, &TDMProfissionaisClient::SetSQLProfissionais, sWhere);
}

void TDM1::pSetDMSetores(const QString& sWhere)
{
    setSQL(SQLConn, &TDMSetoresClient::SetSQLSetores, sWhere);
}

void TDM1::pSetDMClientes(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    setSQL(SQLConn, &TDMClientesClient::SetSQLClientes, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMFuncionarios(qint16 iSQLDataSet, const QString& sWhere, const QString& sJoin)
{
    setSQL(SQLConn, &TDMFuncionariosClient::SetSQLFuncionarios, iSQLDataSet, sWhere, sJoin);
}

void TDM1::pSetDMProdutos(qint16 iSQLDataSet, const QString& sSQL)
{
    const auto iID_Empresa = qint16(CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
    const auto iID_TabPreco = qint16(CdsEmpConn->Tag());
    setSQL(SQLConn, &TDMProdutosClient::SetSQLProdutos, iID_Empresa, iID_TabPreco, iSQLDataSet, sSQL);
}

} // namespace vemo
