#include "Consultorio.h"

#include "Atendimentos.h"

#include "server/core/Registry.h"

#include <utility>

namespace vemo::server {

namespace {

const QString kClasse = QStringLiteral("TDMAtendimentos");

// The patient, his place and the attendance's doctor, read-only beside the
// attendance A (the site is a place of the client; 0 is the client itself).
const QString kPaciente = QStringLiteral(
    " C.Nome AS Nome_Cliente, C.Cod_Cliente, F.Nome AS Nome_Funcionario, PF.Sexo, PF.Dta_Nascimento,"
    " COALESCE(PF.Foto, 1) AS Foto, F.Nro_Docto AS CPF, CLS.Descricao AS Nome_Estab, CLS.codAmb AS Cod_Estab,"
    " CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo");
const QString kJuncoesPaciente = QStringLiteral(
    " INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
    " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
    " LEFT OUTER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
    " LEFT OUTER JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local AND A.ID_Local > 0"
    " LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
    " LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo");

// The attendance rows with the patient, the doctor and the result of the
// medical exam, under the condition and order given.
QString atendimentos(const QString& condicao, const QString& ordem)
{
    return QStringLiteral("SELECT A.*,") + kPaciente
           + QStringLiteral(", ME.Nome AS Nome_Medico, EM.Resultado AS RExMedico FROM Atendimentos A") + kJuncoesPaciente
           + QStringLiteral(" LEFT OUTER JOIN Pessoas ME ON ME.ID_Pessoa = A.ID_Medico"
                            " LEFT OUTER JOIN Atend_Exames EM ON EM.ID_Atendimento = A.ID_Atendimento"
                            " AND EM.ID_Exame = A.Tipo_Exame AND A.Tipo_Exame BETWEEN 2 AND 7 WHERE ")
           + condicao + QStringLiteral(" ORDER BY ") + ordem;
}

// The exam rows with their attendance's columns, the patient and the exam's
// professional.
QString exames(const QString& condicao, const QString& ordem)
{
    return QStringLiteral("SELECT AE.*, A.ID_Cliente, A.ID_Empresa, A.ID_Funcionario, A.ID_Local, A.ID_Prestadora,"
                          " A.Tipo_Exame, A.Atendimento, A.Status AS StatusAtend, A.Dta_IniAtend, A.Cod_Senha,")
           + kPaciente
           + QStringLiteral(", PR.Nome AS Nome_Medico FROM Atend_Exames AE"
                            " INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento")
           + kJuncoesPaciente + QStringLiteral(" LEFT OUTER JOIN Pessoas PR ON PR.ID_Pessoa = AE.ID_Profissional WHERE ")
           + condicao + QStringLiteral(" ORDER BY ") + ordem;
}

const QString kChegada = QStringLiteral("A.Dta_IniAtend, A.ID_Atendimento");
const QString kHistorico = QStringLiteral("A.ID_Atendimento DESC");

} // namespace

void registerConsultorio(Registry& registry)
{
    // Module 320's rights as DspAtendimentos has them, but the module's own
    // provider stays DspAtendimentos.
    const auto atendimento = [&registry](const char* nome, const QString& statement) {
        ProviderDef p = fProvedorAtendimentos(QString::fromLatin1(nome), statement);
        p.rightsModules = std::exchange(p.modules, {});
        registry.addProvider(kClasse, p);
    };
    const auto exame = [&registry](const char* nome, const QString& statement) {
        registry.addProvider(kClasse, fProvedorExames(QString::fromLatin1(nome), statement));
    };
    atendimento("DspAtendimentosDia",
                atendimentos(QStringLiteral("CAST(:Filtro AS integer) IN (0, 1) AND A.ID_UnidAtend = :ID_UnidAtend AND A.Dta_Cad = :Dta_Cad"),
                             kChegada));
    atendimento("DspAtendimentosMed",
                atendimentos(QStringLiteral("CAST(:Filtro AS integer) IN (0, 1) AND A.ID_UnidAtend = :ID_UnidAtend AND A.ID_Medico = :ID_Medico"
                                            " AND A.Dta_Cad = :Dta_Cad"),
                             kChegada));
    atendimento("DspAtendimentosHist",
                atendimentos(QStringLiteral("A.ID_Cliente = :ID_Cliente AND A.ID_Funcionario = :ID_Funcionario"
                                            " AND A.Dta_Cad < :Dta_Cad"),
                             kHistorico));
    exame("DspAtend_ExamesDia",
          exames(QStringLiteral("AE.ID_UnidAtend = :ID_UnidAtend AND AE.ID_Exame = :ID_Exame AND AE.Dta_Cad = :Dta_Cad"),
                 kChegada));
    exame("DspAtend_ExamesMed",
          exames(QStringLiteral("AE.ID_UnidAtend = :ID_UnidAtend AND AE.ID_Exame = :ID_Exame"
                                " AND AE.ID_Profissional = :ID_Profissional AND AE.Dta_Cad = :Dta_Cad"),
                 kChegada));
    exame("DspAtend_ExamesHist",
          exames(QStringLiteral("A.ID_Cliente = :ID_Cliente AND A.ID_Funcionario = :ID_Funcionario AND AE.ID_Exame = 8"
                                " AND AE.Dta_Cad < :Dta_Cad"),
                 kHistorico));
}

} // namespace vemo::server
