#pragma once
// The PPP's fixture on the test server, shared by the package's suite and
// the admission screen's walk-through: an employee (name stored in lower
// case) of a client with PPP settings, admitted in 2019, with two
// overlapping occupations (the first ended in a head-office environment,
// the second open in a work site), their activities, exposures (noise with
// two protective equipments, a dust with a 46-character name and no end, a
// qualitative ergonomic factor, one exposure left out of the PPP), the
// environmental and biological responsibles, three CATs and exams of three
// attendances (one of kind 7); and a second client without PPP settings
// with one employee, one occupation, one exam and a 958-character
// observation.

#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

namespace ppptest {

constexpr int kCliente = 987700;
constexpr int kFuncionario = 987701;
constexpr int kAdmissao = 987702;
constexpr int kSite = 987703;
constexpr int kOcupacaoA = 987711; // 01/03/2019 to 30/06/2021, head office
constexpr int kOcupacaoB = 987712; // from 15/06/2021, open, in the site
// The client without PPP settings.
constexpr int kClienteSemCfg = 987750;
constexpr int kFuncionarioSemCfg = 987751;
constexpr int kAdmissaoSemCfg = 987752;

inline void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}
inline void exec(const char* sql)
{
    exec(QString::fromUtf8(sql));
}

inline void criaFixturePPP()
{
    exec("INSERT INTO Vemo_Cfg (ID_Empresa, PPP_Exames) VALUES (1, 0)"
         " ON CONFLICT (ID_Empresa) DO UPDATE SET PPP_Exames = 0");
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
         " (987700, 'Metalúrgica Perfil Ltda', 1, '11222333000181', 1, 0),"
         " (987750, 'Oficina Sem Configuração Ltda', 1, '44555666000172', 1, 0)");
    exec("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT 987700, ID_CNAE FROM CNAE WHERE Cod_CNAE = '2599399'");
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, CCM_NIT, Funcionario, Status) VALUES"
         " (987701, 'joão perfil da silva', 0, '52998224725', '12011122233', 1, 0),"
         " (987751, 'Maria Sem Configuração', 0, '11144477735', NULL, 1, 0)");
    exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, CCM_NIT, Profissional, Status) VALUES"
         " (987720, 'Ana Engenheira PPP', 0, '13344455566', 1, 0),"
         " (987721, 'Bruno Técnico PPP', 0, '14455566677', 1, 0),"
         " (987722, 'Carla Médica PPP', 0, '15566677788', 1, 0),"
         " (987723, 'Diretor Representante PPP', 0, '10987654321', 0, 0)");
    exec("INSERT INTO Prof_Cfg (ID_Profissional, Eng_Seguranca, ideOCSeg, Nro_CREASeg, UF_CREASeg, Tec_Seguranca,"
         " Nro_SSST, UF_SSST, Medico, Nro_CRM, UF_CRM) VALUES"
         " (987720, 0, 1, '5060123', 'SP', 1, NULL, NULL, 1, NULL, NULL),"
         " (987721, 1, 1, NULL, NULL, 0, '12345', 'SP', 1, NULL, NULL),"
         " (987722, 1, 1, NULL, NULL, 1, NULL, NULL, 0, '98765', 'SP')");
    exec("INSERT INTO Cli_PPPCfg (ID_Cliente, ID_ReprLegal, Ex_Resultados) VALUES (987700, 987723, 0)");
    exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Nro_CTPS, Serie_CTPS, UF_CTPS) VALUES"
         " (987701, '1985-04-12', 0, '1234567', '0012', 'SP'), (987751, '1990-01-02', 1, '7654321', NULL, NULL)");
    // The framing in Deficiencia, the kind in Enq_Deficiencia (987751: a
    // hearing disability), as the employee form keeps them.
    exec("INSERT INTO Func_Ad (ID_Funcionario, Deficiencia, Enq_Deficiencia) VALUES (987701, 0, 0), (987751, 2, 1)");
    exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo) VALUES"
         " (987700, 987701, 'joão perfil da silva', 1, 0, 0), (987750, 987751, 'Maria Sem Configuração', 1, 0, 0)");
    exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
         " (987703, 987700, 1, 1, 'Filial Perfil', 0), (987704, 987700, 2, 1, 'Fundição PPP', 0),"
         " (987705, 987700, 2, 1, 'Usinagem PPP', 0), (987754, 987750, 2, 1, 'Oficina PPP', 0)");
    exec("INSERT INTO Cli_LotaSub (ID_Lotacao, Tipo_Pessoa, Nro_Docto) VALUES (987703, 1, '11222333000262')");
    exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES"
         " (987706, 987700, 'Forneiro PPP', 0), (987707, 987700, 'Supervisor de Usinagem PPP', 0),"
         " (987756, 987750, 'Mecânico PPP', 0)");
    exec("INSERT INTO CBO_Familia (Cod_Familia, Descr_Familia) VALUES ('9877', 'Conduzem fornos e vazam metais.'),"
         " ('9878', 'Supervisionam a usinagem de peças.')");
    exec("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (98771, '987705', 'Forneiro (CBO)'),"
         " (98781, '987810', 'Supervisor de usinagem (CBO)')");
    exec("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula) VALUES"
         " (987702, 987700, 987701, '2019-03-01', 'PPP-1'), (987752, 987750, 987751, '2020-02-01', 'PPP-2')");
    exec("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_CBO, Dta_Inicio,"
         " Dta_Final, Status, GFIP, Cargo_Chefia, RegRevezaX, RegRevezaY, ID_MedCoord, ChkList1EPI, ChkList2EPI,"
         " ChkList3EPI, ChkList4EPI, ChkList5EPI) VALUES"
         " (987702, 987711, 0, 987704, 987706, 98771, '2019-03-01', '2021-06-30', 1, 0, 1, NULL, NULL, 987722,"
         " 1, 1, 2, 0, 1),"
         " (987702, 987712, 987703, 987705, 987707, 98781, '2021-06-15', NULL, 0, 4, 0, 12, 36, 987722,"
         " 1, 2, 1, 1, 1),"
         " (987752, 987761, 0, 987754, 987756, NULL, '2020-02-01', NULL, 0, 99, 1, NULL, NULL, NULL, 0, 0, 0, 0, 0)");
    exec("UPDATE Func_Admissoes SET ID_Ocupacao = CASE ID_Admissao WHEN 987702 THEN 987712 ELSE 987761 END"
         " WHERE ID_Admissao IN (987702, 987752)");
    exec("INSERT INTO Func_LotacoesAd (ID_Ocupacao, Ativ_Lev) VALUES"
         " (987711, 'Opera o forno de indução e vaza o metal nas formas.'),"
         " (987712, 'Supervisiona os tornos e as fresadoras do setor.')");
    exec("INSERT INTO Func_AdmissoesAd (ID_Admissao, Obs_PPP) VALUES"
         " (987702, 'Trabalhador treinado no uso dos EPI.'), (987752, repeat('x', 958))");
    exec("INSERT INTO Func_LotaResp (ID_Ocupacao, ID_Responsavel) VALUES (987711, 987720), (987712, 987721)");

    exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, codFatRis) VALUES"
         " (9871, 'Físico PPP', 1, '01.01.000'), (9872, 'Químico PPP', 2, '02.01.000'),"
         " (9873, 'Ergonômico PPP', 4, '04.01.000')");
    exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (9871, 9871, 'Ruído contínuo PPP'),"
         " (9872, 9872, 'Poeira de sílica cristalina respirável em fundição'),"
         " (9873, 9873, 'Postura inadequada PPP'), (9874, 9871, 'Vibração fora do PPP')");
    exec("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (9871, 'dB(A)'), (9872, 'mg/m³'),"
         " (9873, 'qualitativa')");
    exec("INSERT INTO Tec_Utilizadas (ID_TecUtilizada, Descricao) VALUES (9871, 'Dosimetria PPP')");
    exec("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (987781, '11111', 'Protetor plugue PPP'),"
         " (987782, '22222', 'Protetor concha PPP')");
    exec("INSERT INTO Func_LotaRiscos (ID_Ocupacao, ID_OcupRisco, ID_Risco, ID_Agente, Dta_Inicio, Dta_Final,"
         " Nivel_Obtido1, Nivel_Obtido2, ID_UniMedida, ID_TecUtilizada, utilizEPC, PPP) VALUES"
         " (987711, 987791, 9871, 9871, '2019-03-01', '2021-06-30', 80, 85, 9871, 9871, 2, 0),"
         " (987711, 987792, 9872, 9872, '2020-01-10', NULL, 85, 80, 9872, NULL, 1, 0),"
         " (987712, 987793, 9873, 9873, '2021-06-15', NULL, 1, NULL, 9873, NULL, NULL, 0),"
         " (987712, 987794, 9871, 9874, '2021-06-15', NULL, 3, NULL, NULL, NULL, NULL, 1)");
    exec("INSERT INTO Func_LotaRiscosEPI (ID_OcupRisco, ID_EPI, Nro_CA, Eficaz) VALUES"
         " (987791, 987781, NULL, 0), (987791, 987782, '22222', 1)");

    exec("INSERT INTO CodAcidTrab (ID_CodAcidTrab, tpAcid, Descricao) VALUES (9877, '1.0.01', 'Típico')"
         " ON CONFLICT DO NOTHING");
    exec("INSERT INTO SitGeradora (ID_SitGeradora, codSitGeradora, Descricao) VALUES (9877, '200099977',"
         " 'Situação PPP') ON CONFLICT DO NOTHING");
    exec("INSERT INTO CAT (ID_CAT, ID_Cliente, ID_Funcionario, ID_Admissao, nrCat, Dta_Emissao, dtAcid, hrAcid,"
         " ID_CodAcidTrab, hrsTrabAntesAcid, ID_SitGeradora) VALUES"
         " (987795, 987700, 987701, 987702, '2020.000.111-1/01', '2020-05-10', '2020-05-09', '08:30', 9877, 2, 9877),"
         " (987796, 987700, 987701, 987702, '2021.000.222-2/01', '2021-01-20', '2021-01-19', '09:00', 9877, 3, 9877),"
         " (987797, 987700, 987701, 987702, '2022.000.333-3/01', '2022-02-02', '2022-02-01', '10:00', 9877, 1, 9877)");

    exec("INSERT INTO Produtos (ID_Produto, Descricao) VALUES (987730, 'Audiometria tonal PPP'),"
         " (987731, 'Hemograma completo PPP')");
    exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, ID_Admissao, Tipo_Exame)"
         " VALUES (987740, 1, 987700, 987701, 987702, 2), (987741, 1, 987700, 987701, 987702, 3),"
         " (987742, 1, 987700, 987701, 987702, 7), (987743, 1, 987750, 987751, 987752, 2)");
    exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Estavel, Ocupacional, PPP,"
         " ordExame) VALUES"
         " (987740, 987730, '2019-03-01', 2, NULL, NULL, 0, 0),"
         " (987741, 987730, '2022-03-10', 3, 1, 0, 0, 1),"
         " (987741, 987731, '2022-03-10', 1, NULL, NULL, 0, 1),"
         " (987742, 987731, '2022-05-05', 2, NULL, NULL, 0, 1),"
         " (987743, 987730, '2020-02-01', 3, 0, 1, 0, 0)");
}

} // namespace ppptest
