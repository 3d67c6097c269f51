// The yearly renewal of a client's map on a new installation, everything
// made through the program's windows: the supervisor registers the doctor
// who is responsible for the programmes, completes the provider company,
// includes the client by its CNPJ with its contract in force, its
// representative, work environment and position, and its first map (the
// position's activities, ergonomic methodology and observations typed in
// the position's editor), whose PPRA is finished and whose PCMSO is put in
// force; then the client's employee admitted to that environment and
// position. A year on, last year's map is copied from the head office's
// list for the next period, the copy's position given this year's
// activities, its PPRA finished and its PCMSO put in force on the start date
// the copy proposes: the copy is the map in force, last year's keeps its
// period and no occupation, and the employee's occupation goes to the new
// map from the period's start with the new map's texts and its responsible.
// The only rows written without the windows are the first supervisor and
// the year's passing (last year's dates moved back by SQL).
// VEMO_CAPTURAS: a folder for the pictures (subfolder 95).

#include "../clinic/PercursoInstalacaoSupport.h"
#include "ListaMapasSupport.h"

#include "platform/ui/DBMemo.h"
#include "riskmaps/UCadCli_MRNovo.h"

#include <QButtonGroup>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 995001;
const QString kSenha = QStringLiteral("R3n0v4");
const QString kCNPJ = QStringLiteral("95149514000110");
const QString kCliente = QStringLiteral("Caldeiraria Ano Novo");
const QString kMedica = QStringLiteral("Dra. Renata Renovadora");
const QString kRepresentante = QStringLiteral("Rogério Representante");
const QString kFuncionario = QStringLiteral("Artur Caldeireiro");
const QString kAtividades = QStringLiteral("Solda chapas de aço e monta caldeiras.");
const QString kAtividadesNovas = QStringLiteral("Solda chapas de aço, monta caldeiras e faz os testes hidrostáticos.");
const QString kMetodologia = QStringLiteral("Análise ergonômica do posto de solda.");
const QString kObservacoes = QStringLiteral("Trabalho em bancada com exaustão local.");
const char* const kPasta = "95";

class PercursoRenovacao : public PercursoInstalacao {
protected:
    PercursoRenovacao() : PercursoInstalacao(kPasta, QStringLiteral("renata95"), kSenha, kCliente) {}

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        // A new installation's first supervisor.
        fCriaSupervisor(kSupervisor, QStringLiteral("Sara Supervisora"), QStringLiteral("sara95"), kSenha);
    }

    // The map the client has in force (0: none).
    static int mapaEmVigencia(int iCliente)
    {
        return valorSql(QStringLiteral("SELECT COALESCE(ID_MapRisco, 0) FROM Cli_AD WHERE ID_Cliente = %1").arg(iCliente))
            .toInt();
    }

    // A year passes for the map and the employee made today: every date
    // they hold moves back so that the map's PPRA period ended five weeks
    // ago (as a map made last year), the employee admitted and placed on
    // it before that. The days moved.
    static int umAnoDepois(int iMapa, int iCliente)
    {
        const int dias = valorSql(QStringLiteral("SELECT Dta_FinPPRA - (CURRENT_DATE - 36) FROM Cli_MapRiscos"
                                                 " WHERE ID_MapRisco = %1")
                                      .arg(iMapa))
                             .toInt();
        const QString n = QString::number(dias);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Dta_Revisao = Dta_Revisao - %2, Dta_LevPPRA = Dta_LevPPRA - %2,"
                           " Dta_IniPPRA = Dta_IniPPRA - %2, Dta_FinPPRA = Dta_FinPPRA - %2,"
                           " Dta_LevLTCAT = Dta_LevLTCAT - %2, Dta_IniLTCAT = Dta_IniLTCAT - %2,"
                           " Dta_FinLTCAT = Dta_FinLTCAT - %2, Dta_IniPCMSO = Dta_IniPCMSO - %2,"
                           " Dta_FinPCMSO = Dta_FinPCMSO - %2 WHERE ID_MapRisco = %1")
                .arg(iMapa)
                .arg(n));
        const QString admissoes = QStringLiteral("SELECT ID_Admissao FROM Func_Admissoes WHERE ID_Cliente = %1").arg(iCliente);
        sql(QStringLiteral("UPDATE Func_Admissoes SET Dta_Admissao = Dta_Admissao - %2 WHERE ID_Cliente = %1")
                .arg(iCliente)
                .arg(n));
        sql(QStringLiteral("UPDATE Func_LotaRiscos SET Dta_Inicio = Dta_Inicio - %2 WHERE ID_Ocupacao IN"
                           " (SELECT ID_Ocupacao FROM Func_Lotacoes WHERE ID_Admissao IN (%1))")
                .arg(admissoes, n));
        sql(QStringLiteral("UPDATE Func_Lotacoes SET Dta_Inicio = Dta_Inicio - %2 WHERE ID_Admissao IN (%1)")
                .arg(admissoes, n));
        return dias;
    }

    // The employee's occupations, oldest first: map, start, end (or "-"),
    // status, representative, environmental responsible, the descriptive
    // texts and the responsibles' names.
    static QStringList ocupacoes(int iCliente)
    {
        QStringList linhas;
        const QString consulta =
            QStringLiteral("SELECT string_agg(concat_ws('|', FL.ID_MapRisco, to_char(FL.Dta_Inicio, 'DD/MM/YYYY'),"
                           " COALESCE(to_char(FL.Dta_Final, 'DD/MM/YYYY'), '-'), FL.Status, R.Nome, E.Nome, A.Ativ_Lev,"
                           " A.metErg, A.obsRegAmb, (SELECT string_agg(LR.Nome_Responsavel, ',' ORDER BY LR.ID_Responsavel)"
                           " FROM Func_LotaResp LR WHERE LR.ID_Ocupacao = FL.ID_Ocupacao)), E'\\n' ORDER BY FL.ID_Ocupacao)"
                           " FROM Func_Lotacoes FL JOIN Func_Admissoes FAD ON FAD.ID_Admissao = FL.ID_Admissao"
                           " LEFT JOIN Pessoas R ON R.ID_Pessoa = FL.ID_ReprLegal"
                           " LEFT JOIN Pessoas E ON E.ID_Pessoa = FL.ID_RespAmbPPP"
                           " LEFT JOIN Func_LotacoesAd A ON A.ID_Ocupacao = FL.ID_Ocupacao WHERE FAD.ID_Cliente = %1")
                .arg(iCliente);
        return valorSql(consulta).toString().split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PercursoRenovacao, LastYearsMapCopiedAndPutInForceTakesTheEmployeeWithItsTextsAndResponsible)
{
    RespostaLogin sara{QStringLiteral("sara95"), kSenha};
    auto sup = fIniciaPrograma(sara);
    registraMedica(*sup, {QStringLiteral("95140950227"), kMedica, QStringLiteral("renata95"), kSenha,
                          QStringLiteral("95095"), QStringLiteral("SP")});
    ASSERT_FALSE(HasFatalFailure());
    registraEmpresa(*sup);
    ASSERT_FALSE(HasFatalFailure());
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
    ASSERT_FALSE(cnae.isEmpty());
    const int cliente = registraNovoCliente(
        *sup, kCNPJ,
        {{"Nome", kCliente}, {"Fantasia", "Ano Novo"}, {"IE_RG", "523456789"}, {"Tipo_End", "R"},
         {"Endereco", "Rua das Caldeiras"}, {"End_Nro", "95"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio},
         {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567895"}},
        cnae);
    ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();

    // --- Last year: the contract, the representative, the first map ---
    PrimeiroMapa primeiro{QStringLiteral("Caldeiraria"), QStringLiteral("Caldeireiro"),
                          QStringLiteral("Audiometria Ocupacional"), kMedica, kRepresentante,
                          [&](TFrmCadCli_MRCargos& c) {
                              c.DBMemoAtiv_Lev->setPlainText(kAtividades);
                              c.DBMemometErg->setPlainText(kMetodologia);
                              c.DBMemoobsRegAmb->setPlainText(kObservacoes);
                              captura(&c, kPasta, "00e-cargo-textos");
                          }};
    ASSERT_TRUE(naFichaDoCliente(*sup, kCliente, [&](TFrmCadClientes& c, clients::TListasCliente& l) {
        c.PgcCliente->setCurrentWidget(c.TbsFinanceiro);
        registraContrato(l, cliente);
        registraRepresentante(l, QStringLiteral("95140950308"), kRepresentante);
        fAmbienteECargoNasListas(log, l.Ambientes, l.Cargos, QStringLiteral("Caldeiraria"), QStringLiteral("AMB-C"),
                                 QStringLiteral("Caldeireiro"), QStringLiteral("CG-C"));
        registraMapa(l, primeiro);
    })) << log.texts().join(u'|').toStdString();
    ASSERT_FALSE(HasFatalFailure());
    const int antigo = mapaEmVigencia(cliente);
    ASSERT_GT(antigo, 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', M.Status, M.Status_PPRA, M.Status_PCMSO, A.Ativ_Lev)"
                                      " FROM Cli_MapRiscos M JOIN Cli_MRCargosAd A ON A.ID_MapRisco = M.ID_MapRisco"
                                      " WHERE M.ID_MapRisco = %1")
                           .arg(antigo))
                  .toString(),
              QStringLiteral("1|2|2|") + kAtividades);

    // The employee admitted to the map's environment and position.
    EXPECT_TRUE(admiteFuncionario(*sup, kCliente,
                                  {QStringLiteral("95140950499"), kFuncionario, {}, QDate(1982, 6, 14),
                                   QStringLiteral("31"), QDate::currentDate().addDays(-1), QStringLiteral("C-31"),
                                   kCliente, QStringLiteral("Caldeiraria (AMB-C)"), QStringLiteral("Caldeireiro (CG-C)")}))
        << log.texts().join(u'|').toStdString();
    // On last year's map with its texts and its responsible.
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(ocupacoes(cliente),
              QStringList{QStringLiteral("%1|%2|-|0|%3|%4|%5|%6|%7|%4")
                              .arg(QString::number(antigo), ontem, kRepresentante, kMedica, kAtividades, kMetodologia,
                                   kObservacoes)})
        << log.texts().join(u'|').toStdString();

    // --- A year on ---
    const int dias = umAnoDepois(antigo, cliente);
    ASSERT_GT(dias, 300);
    const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    const QDate fim = hoje.addDays(-36), inicio = fim.addDays(1);
    const auto texto = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate admissao = hoje.addDays(-1 - dias);
    const QDate inicioAntigo =
        valorSql(QStringLiteral("SELECT Dta_IniPPRA FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(antigo)).toDate();
    // Last year's PCMSO went in force days after its PPRA began: its period
    // ends later, and the copy's PCMSO follows it.
    const QDate inicioPCMSO =
        valorSql(QStringLiteral("SELECT Dta_FinPCMSO + 1 FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(antigo)).toDate();
    ASSERT_EQ(inicioPCMSO, inicio.addDays(5));

    // Last year's map copied from the head office's list for the next
    // period; the copy proposes it, is given this year's activities, and
    // goes in force on the proposed start.
    int novo = 0;
    bool copiado = false, emVigencia = false;
    const auto naCopia = [&](TFrmCadCli_MapRiscos& m) {
        novo = valorSql(QStringLiteral("SELECT COALESCE(max(ID_MapRisco), 0) FROM Cli_MapRiscos WHERE ID_MROrigem = %1")
                            .arg(antigo))
                   .toInt();
        EXPECT_EQ(m.DtpDta_IniPPRA->date(), inicio);
        EXPECT_EQ(m.DtpDta_FinPPRA->date(), inicio.addMonths(12).addDays(-1));
        EXPECT_EQ(m.DtpDta_IniPCMSO->date(), inicioPCMSO);
        captura(&m, kPasta, "10-renovacao-copiada");
        digitaData(m.DtpDta_LevPPRA, inicio.addDays(5));
        noEditor(m.BtnElaborarPPRA, 2, [&](TFrmCadCli_MRPPRA& e) {
            ASSERT_EQ(e.CdsCli_MRCargos->RecordCount(), 1);
            bool visto = false;
            clica(e.BtnEdCargo, 0, [&](QDialog* d) {
                auto* c = dynamic_cast<TFrmCadCli_MRCargos*>(d);
                if (!c)
                    return int(mrCancel);
                visto = true;
                // The copy brings last year's texts.
                EXPECT_EQ(c->DBMemoAtiv_Lev->toPlainText(), kAtividades);
                EXPECT_EQ(c->DBMemometErg->toPlainText(), kMetodologia);
                c->DBMemoAtiv_Lev->setPlainText(kAtividadesNovas);
                captura(c, kPasta, "11-renovacao-cargo");
                fConfirmaJanela(log, c, c->BtnOk);
                return c->result();
            });
            EXPECT_TRUE(visto);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        });
        m.PgcMap_Riscos->setCurrentWidget(m.TbsPPRA);
        clica(m.BtnFinalizarPPRA, 1);
        ASSERT_EQ(m.BtnElaborarPPRA->text(), QStringLiteral("Consultar PPRA")) << log.texts().join(u'|').toStdString();
        m.PgcMap_Riscos->setCurrentWidget(m.TbsPCMSO);
        noEditor(m.BtnElaborarPCMSO, 1, [&](TFrmCadCli_MRPPRA& e) {
            // The copy's PCMSO requests last year's exam of the position.
            e.PgcInferior->setCurrentWidget(e.TbsExames);
            EXPECT_EQ(e.CdsCli_MRExames->RecordCount(), 1);
            captura(&e, kPasta, "11a-renovacao-exames");
        });
        ASSERT_TRUE(m.BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(m.DtpDta_IniPCMSO->date(), inicioPCMSO);
        clica(m.BtnVigenciaPCMSO, 2);
        EXPECT_FALSE(m.BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(m.MapaVigente(), novo);
        captura(&m, kPasta, "12-renovacao-em-vigencia");
        emVigencia = true;
        confirmaMapa(m);
    };
    ASSERT_TRUE(naFichaDoCliente(*sup, kCliente, [&](TFrmCadClientes&, clients::TListasCliente& l) {
        fEntraMapas(l, 0);
        ASSERT_FALSE(HasFatalFailure());
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmCadCli_MRNovo*>(d)) {
                n->GrpTipoCadastro->button(0)->click();
                fEscolheComecando(n->DBLkpCmbLocalLev, kCliente);
                fEscolheComecando(n->DBLkpCmbPPRA, QStringLiteral("%1 à %2").arg(texto(inicioAntigo), texto(fim)));
                captura(n, kPasta, "09-copiar-ppra-anterior");
                log.clear();
                log.answer(mbYes);
                n->BtnOk->click();
                copiado = n->result() == int(mrOk);
                return n->result();
            }
            if (auto* m = dynamic_cast<TFrmCadCli_MapRiscos*>(d)) {
                m->show();
                naCopia(*m);
                if (m->isVisible()) // a step above failed
                    m->done(mrCancel);
                return m->result();
            }
            return int(mrCancel);
        });
        l.Mapas.BtnIncluir->click();
    })) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(copiado) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(emVigencia) << log.texts().join(u'|').toStdString();
    ASSERT_GT(novo, antigo);

    // The copy in force in place of last year's, on the proposed dates.
    EXPECT_EQ(mapaEmVigencia(cliente), novo);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, Status_PPRA, Status_PCMSO, ID_MRAnt,"
                                      " to_char(Dta_IniPPRA, 'DD/MM/YYYY'), to_char(Dta_IniPCMSO, 'DD/MM/YYYY'))"
                                      " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                           .arg(novo))
                  .toString(),
              QStringLiteral("1|2|2|%1|%2|%3").arg(QString::number(antigo), texto(inicio), texto(inicioPCMSO)));
    // Last year's keeps its period, and nothing of the employee's stays on it.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, to_char(Dta_FinPPRA, 'DD/MM/YYYY'))"
                                      " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                           .arg(antigo))
                  .toString(),
              QStringLiteral("1|") + texto(fim));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Func_Lotacoes WHERE ID_MapRisco = %1 AND Status = 0").arg(antigo))
                  .toInt(),
              0);
    // The employee's occupation: last year's ended the day before the
    // period; the new one on the new map from its start, with this year's
    // activities, the texts the copy kept and the map's responsible.
    EXPECT_EQ(ocupacoes(cliente),
              (QStringList{QStringLiteral("%1|%2|%3|1|%4|%5|%6|%7|%8|%5")
                               .arg(QString::number(antigo), texto(admissao), texto(fim), kRepresentante, kMedica,
                                    kAtividades, kMetodologia, kObservacoes),
                           QStringLiteral("%1|%2|-|0|%3|%4|%5|%6|%7|%4")
                               .arg(QString::number(novo), texto(inicio), kRepresentante, kMedica, kAtividadesNovas,
                                    kMetodologia, kObservacoes)}))
        << log.texts().join(u'|').toStdString();
    // The admission points at the new occupation.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT FL.ID_MapRisco FROM Func_Admissoes FAD"
                                      " JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = FAD.ID_Ocupacao WHERE FAD.ID_Cliente = %1")
                           .arg(cliente))
                  .toInt(),
              novo);
}

} // namespace
