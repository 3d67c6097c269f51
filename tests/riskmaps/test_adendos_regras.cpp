// The addendum's life cycle and the reallocation of employees, without a
// screen or a server: the state steps and their refusals, the checks before
// finishing the PPRA part and putting the PCMSO part in force, the enabling of
// the buttons and document groups, the documents' texts, and the decisions
// and the packet of the reallocation.

#include "core/rules/UAdendosMapa.h"
#include "riskmaps/UMRAdendosRegras.h"
#include "riskmaps/URealocaFuncRegras.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::riskmaps;

// Every step goes through fPassoAdendo, which takes the states before and after a save and answers
// with a refusal text and the right the step needs. The second half tests the validity check,
// which looks at one set of states and not at a change.
TEST(AdendoRegras, TheStoredStatesChangeOnlyByTheirStepsEachWithItsRight)
{
    // Each triple is the addendum's status, its PPRA part and its PCMSO part. The PPRA part moves
    // 0 to 1 to 2 and only then may the PCMSO part move 0 to 1. Its last step, 1 to 2, is refused
    // here because it belongs to putting the part in force.
    const struct {
        EstadosAdendo de, para;
        int recurso;        // the right the step needs
        const char* recusa; // part of the refusal; null: allowed
    } casos[] = {
        {{0, 0, 0}, {0, 1, 0}, 10, nullptr},
        {{0, 1, 0}, {0, 2, 0}, 11, nullptr},
        {{0, 2, 0}, {0, 2, 1}, 12, nullptr},
        {{0, 0, 0}, {0, 0, 0}, 0, nullptr},   // only other columns changed
        {{0, 0, 0}, {0, 2, 0}, 0, "\"Não Iniciado\" e não pode passar a \"Finalizado\""},
        {{0, 2, 0}, {0, 1, 0}, 0, "PPRA do adendo está \"Finalizado\""},
        {{0, 1, 0}, {0, 1, 1}, 0, "somente depois de finalizado o adendo do PPRA"},
        {{0, 2, 1}, {0, 2, 2}, 0, "ao ser colocado em vigência"},
        {{0, 2, 1}, {0, 2, 0}, 0, "PCMSO do adendo está \"Em Andamento\""},
        {{0, 0, 0}, {0, 1, 1}, 0, "um de cada vez"},
        {{0, 2, 1}, {1, 2, 1}, 0, "situação do adendo muda somente"},
        {{2, 2, 2}, {2, 2, 2}, 0, "Somente consulta."},
    };
    for (const auto& c : casos) {
        // The trace prints both triples, for example "020 -> 021", so a failing row can be told
        // from the others.
        SCOPED_TRACE(QStringLiteral("%1%2%3 -> %4%5%6")
                         .arg(c.de.iStatus).arg(c.de.iPPRA).arg(c.de.iPCMSO)
                         .arg(c.para.iStatus).arg(c.para.iPPRA).arg(c.para.iPCMSO)
                         .toStdString());
        const PassoAdendo p = fPassoAdendo(c.de, c.para);
        if (c.recusa)
            EXPECT_TRUE(p.sRecusa.contains(QString::fromUtf8(c.recusa))) << p.sRecusa.toStdString();
        else
            EXPECT_TRUE(p.sRecusa.isEmpty()) << p.sRecusa.toStdString();
        // The right is compared on refused rows too: a refused step, like one that changes no
        // state, must ask for right 0.
        EXPECT_EQ(p.iRecurso, c.recurso);
    }
    // The validity: only an open addendum, PPRA finished, PCMSO in elaboration.
    EXPECT_TRUE(fRecusaVigenciaAdendo(3, {0, 2, 1}).isEmpty());
    // An unfinished PPRA part blocks the validity even when the PCMSO part is already in
    // elaboration.
    EXPECT_TRUE(fRecusaVigenciaAdendo(3, {0, 1, 1}).contains(QStringLiteral("PPRA \"Em Andamento\"")));
    // Both parts stand at 2 here, so the closed status alone has to cause the refusal.
    EXPECT_TRUE(fRecusaVigenciaAdendo(3, {1, 2, 2}).contains(QStringLiteral("adendo concluído")));
}

// The check is split in two, with a question that may come between: Antes looks at the description
// and the dates, fPerguntaQuadroAdendo decides whether to ask, and Depois looks at the people and
// the document copies.
TEST(AdendoRegras, FinishingThePPRAPartChecksInOrderAndTheBoundsOfTheDatesPass)
{
    // A record that passes everything. Each case below spoils a copy of it, so the refusal can
    // only come from the value that was changed.
    DadosFinalizarAdendo ok;
    ok.sDescricao = QStringLiteral("Nova prensa");
    ok.dLevPPRA = QDate(2024, 5, 2);
    ok.dElabPPRA = QDate(2024, 5, 10);
    // Today lies inside the validity of 1 March 2024 to 28 February 2025, so the limit of today is
    // met before the validity's end.
    ok.dHoje = QDate(2024, 6, 1);
    ok.dIniPPRA = QDate(2024, 3, 1);
    ok.dFinPPRA = QDate(2025, 2, 28);
    ok.iAcompanhante = 5;
    ok.iProfissional = 6;
    ok.bQtdeM = true;
    // Each slot holds the choice (0 generate, 1 "Não Gerar") and whether a copy was uploaded. The
    // third slot has no copy and still passes because of its choice.
    ok.Slots = {{0, true}, {0, true}, {1, false}, {0, true}};
    EXPECT_FALSE(fRecusaFinalizarAdendoAntes(ok).Recusado());
    EXPECT_FALSE(fRecusaFinalizarAdendoDepois(ok).Recusado());
    EXPECT_FALSE(fPerguntaQuadroAdendo(ok));

    // The "after the validity" case also moves today to 2026. With today left at 1 June 2024, the
    // date 1 March 2025 would be later than today as well, and the case would not isolate the
    // validity's end.
    const struct {
        const char* caso;
        std::function<void(DadosFinalizarAdendo&)> muda;
        const char* msg;
        const char* campo;
    } casos[] = {
        {"no revision", [](auto& d) { d.sDescricao = QStringLiteral("  "); },
         "É obrigatório o preenchimento da descrição da revisão.", "Descricao"},
        {"no survey date", [](auto& d) { d.dLevPPRA = {}; },
         "É obrigatório o preenchimento da data do levantamento do PPRA.", "Dta_LevPPRA"},
        {"no elaboration date", [](auto& d) { d.dElabPPRA = {}; }, "É obrigatório o preenchimento da data da elaboração.",
         "Dta_ElabPPRA"},
        {"after today", [](auto& d) { d.dElabPPRA = QDate(2024, 6, 2); },
         "A data de elaboração do adendo não pode ser maior que a data de hoje 01/06/2024.", "Dta_ElabPPRA"},
        {"after the validity", [](auto& d) { d.dHoje = QDate(2026, 1, 1); d.dElabPPRA = QDate(2025, 3, 1); },
         "A data de elaboração do adendo não pode ser maior que a data de vigência do PPRA.", "Dta_ElabPPRA"},
        {"before the validity", [](auto& d) { d.dElabPPRA = QDate(2024, 2, 29); },
         "A data de elaboração do adendo não pode ser menor que a data de início da vigência do PPRA.", "Dta_ElabPPRA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh copy for each case keeps one case's change from reaching the next.
        DadosFinalizarAdendo d = ok;
        c.muda(d);
        const RecusaAdendo r = fRecusaFinalizarAdendoAntes(d);
        EXPECT_EQ(r.sMsg, QString::fromUtf8(c.msg));
        // The refusal also names the field it concerns, so the message and the field have to stay
        // paired.
        EXPECT_EQ(r.sCampo, QString::fromLatin1(c.campo));
    }
    // The bounds: today, the validity's first and last day.
    for (const QDate& limite : {ok.dHoje, ok.dIniPPRA}) {
        // Both limits are inclusive: an elaboration dated 1 June 2024 (today) or 1 March 2024
        // (first day) passes. The last day can't be tried in this loop because it lies after
        // today.
        DadosFinalizarAdendo d = ok;
        d.dElabPPRA = limite;
        EXPECT_FALSE(fRecusaFinalizarAdendoAntes(d).Recusado()) << limite.toString().toStdString();
    }
    // The validity's last day is tried on the date rule itself, with today set to 1 March 2025,
    // one day past the end. An empty text means the date is accepted.
    EXPECT_TRUE(fRecusaDataElaboracaoAdendo(ok.dFinPPRA, QDate(2025, 3, 1), ok.dIniPPRA, ok.dFinPPRA,
                                            QStringLiteral("PPRA"))
                    .isEmpty());

    // A false bQtdeM raises a question and no refusal, so the user can still go on.
    DadosFinalizarAdendo d = ok;
    d.bQtdeM = false;
    EXPECT_TRUE(fPerguntaQuadroAdendo(d));
    // The flag is still false here, yet the refusal names the companion: the second check does not
    // repeat what the question covers.
    d.iAcompanhante = 0;
    EXPECT_EQ(fRecusaFinalizarAdendoDepois(d).sCampo, QStringLiteral("ID_AcompPPRA"));
    // The companion is put back so that the missing professional is the only fault left.
    d.iAcompanhante = 5;
    d.iProfissional = 0;
    EXPECT_EQ(fRecusaFinalizarAdendoDepois(d).sMsg,
              QStringLiteral("É obrigatório o preenchimento do responsável pela elaboração e implantação do adendo."));
    // The first document in use without its copy; "Não Gerar" needs none.
    d = ok;
    // Slots 1 and 2 both lack their copy, but only the first, Tabela I, is reported.
    d.Slots = {{0, true}, {0, false}, {0, false}, {0, true}};
    EXPECT_EQ(fRecusaFinalizarAdendoDepois(d).sMsg, QStringLiteral("É obrigatório o upload da Tabela I (Avaliação)."));
    d.Slots = {{0, true}, {1, false}, {1, false}, {1, false}};
    EXPECT_FALSE(fRecusaFinalizarAdendoDepois(d).Recusado());
}

// One record is changed step by step, and faults are left in place on purpose to show which check
// comes first.
TEST(AdendoRegras, ThePCMSOPartInForceNeedsItsDateProfessionalAndCopiesButNeverAnnexII)
{
    // The elaboration date equals today, which must pass as it does for the PPRA part.
    DadosVigenciaAdendo d;
    d.dElabPCMSO = QDate(2024, 7, 1);
    d.dHoje = QDate(2024, 7, 1);
    d.dIniPCMSO = QDate(2024, 3, 1);
    d.dFinPCMSO = QDate(2025, 2, 28);
    d.iProfissional = 9;
    // Annex II has no copy and is never required.
    d.Slots = {{0, true}, {0, true}, {0, false}, {0, true}};
    EXPECT_FALSE(fRecusaVigenciaAdendoPCMSO(d).Recusado());
    // Only the last slot loses its copy. The third has none either, but it must not be the one
    // reported.
    d.Slots[3] = {0, false};
    EXPECT_EQ(fRecusaVigenciaAdendoPCMSO(d).sMsg,
              QStringLiteral("É obrigatório o upload do documento de Ações de Saúde."));
    // "Não Gerar" clears the copy's refusal, so the missing professional becomes the next one
    // found.
    d.Slots[3] = {1, false};
    d.iProfissional = 0;
    EXPECT_EQ(fRecusaVigenciaAdendoPCMSO(d).sCampo, QStringLiteral("ID_ProfPCMSO"));
    // The professional is still missing, yet the date's message is expected: the date is checked
    // before the professional.
    d.dElabPCMSO = QDate(2024, 2, 1);
    EXPECT_EQ(fRecusaVigenciaAdendoPCMSO(d).sMsg,
              QStringLiteral("A data de elaboração do adendo não pode ser menor que a data de início da vigência do "
                             "PCMSO."));
    // An empty date must be reported as missing and must not be compared with the limits.
    d.dElabPCMSO = {};
    EXPECT_EQ(fRecusaVigenciaAdendoPCMSO(d).sMsg, QStringLiteral("É obrigatório o preenchimento da data da elaboração."));
}

TEST(AdendoRegras, ButtonsAndDocumentGroupsFollowTheStates)
{
    // The five flags are written as one string in the order given below. In "00110" the PPRA part
    // is closed and the PCMSO inputs are open, but the validity button waits for state 1 and for
    // the vigente flag.
    const struct {
        int ppra, pcmso;
        bool vigente;
        const char* esperado; // inputs PPRA, finish, inputs PCMSO, elaborate PCMSO, validity
    } casos[] = {
        {0, 0, true, "10000"}, {1, 0, true, "11000"}, {2, 0, true, "00110"},
        {2, 1, true, "00111"}, {2, 1, false, "00110"}, {2, 2, true, "00010"},
    };
    for (const auto& c : casos) {
        const BotoesAdendo b = fBotoesAdendo(c.ppra, c.pcmso, c.vigente);
        // Joining the flags into one text makes a failure show the whole set of buttons at once.
        QString s;
        for (bool v : {b.bEntradasPPRA, b.bFinalizarPPRA, b.bEntradasPCMSO, b.bElaborarPCMSO, b.bVigenciaPCMSO})
            s += v ? u'1' : u'0';
        EXPECT_EQ(s, QString::fromLatin1(c.esperado)) << c.ppra << c.pcmso << c.vigente;
    }
    // The captions follow each part by itself: a PPRA part at 2 can only be consulted while the
    // PCMSO part at 1 is still being elaborated.
    EXPECT_EQ(fBotoesAdendo(2, 1, true).sElaborarPPRA, QStringLiteral("Consultar Adendo"));
    EXPECT_EQ(fBotoesAdendo(2, 1, true).sElaborarPCMSO, QStringLiteral("Elaborar Adendo"));

    // While the part is open, the upload depends on the slot's own choice as well as on the group.
    const GrupoDocumentosAdendo aberto = fGrupoDocumentosAdendo(1, true);
    EXPECT_EQ(aberto.sTitulo, QStringLiteral("Geração e Upload da Documentação"));
    EXPECT_TRUE(fUploadHabilitado(aberto, 0));
    EXPECT_FALSE(fUploadHabilitado(aberto, 1)) << "Não Gerar: no upload";
    EXPECT_FALSE(fBotaoDocumentoHabilitado(true, 1)) << "Não Gerar: no document";
    // Once the part is finished the group is for viewing: its title changes and its boxes are
    // locked, but a document that was generated can still be opened.
    const GrupoDocumentosAdendo fim = fGrupoDocumentosAdendo(2, true);
    EXPECT_EQ(fim.sTitulo, QStringLiteral("Visualizar"));
    EXPECT_FALSE(fim.bCaixas);
    EXPECT_TRUE(fBotaoDocumentoHabilitado(true, 0));
    EXPECT_FALSE(fGrupoDocumentosAdendo(0, false).bCaixas);
}

// The documents are reached by their position in the list, so reordering fDocumentosAdendo breaks
// the expectations below.
TEST(AdendoRegras, TheDocumentsTextsAndTheExactExtensionOfACopy)
{
    const QList<DocumentoAdendo>& docs = fDocumentosAdendo();
    ASSERT_EQ(docs.size(), 8);
    // The addendum's number is padded to two digits, 7 becoming "07", and the same text opens the
    // copy's description.
    EXPECT_EQ(fTextoAdendo(7), QStringLiteral("Adendo 07"));
    EXPECT_EQ(fTextoAdendo(12), QStringLiteral("Adendo 12"));
    EXPECT_EQ(fDescricaoCopiaAdendo(docs[1], 7),
              QStringLiteral("Adendo 07 PPRA - Tabela I (Reconhecimento e Avaliação de Riscos)"));
    EXPECT_EQ(fParametrosDocumentoAdendo(docs[0], 1, 20, 300, 4), QStringLiteral("1;20;300;4;"));
    // Each document decides which values it takes: the first gets all four, while this one gets
    // only the last two, 300 and 4.
    EXPECT_EQ(fParametrosDocumentoAdendo(docs[5], 1, 20, 300, 4), QStringLiteral("300;4;"));
    // A hidden document has an empty text for its missing copy, so no demand for it could be
    // shown.
    EXPECT_FALSE(docs[6].bVisivel);
    EXPECT_EQ(QString::fromUtf8(docs[6].sObrigatorio), QString());
    // The extension is compared by exact case and only "pdf" and "jpg" are recognised. "PDF",
    // "Jpg", "jpeg" and a name without a dot all give an empty text.
    for (const auto& [arquivo, ext] : {std::pair{"assinado.pdf", "pdf"}, {"foto.jpg", "jpg"}, {"assinado.PDF", ""},
                                       {"foto.Jpg", ""}, {"foto.jpeg", ""}, {"sem", ""}})
        EXPECT_EQ(fExtensaoExataCopia(QString::fromLatin1(arquivo)), QString::fromLatin1(ext)) << arquivo;
}

TEST(RealocacaoRegras, TheDecisionsTheirQuestionsAndTheChecksBeforeTheValidity)
{
    // The first argument says that a change of function is needed. Only without it are the new
    // workplace and post required, and the workplace is asked for first.
    EXPECT_EQ(fRecusaDecisao(false, 0, 0),
              QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho da nova ocupação."));
    EXPECT_EQ(fRecusaDecisao(false, 4, 0), QStringLiteral("É obrigatório o preenchimento da cargo da nova ocupação."));
    EXPECT_TRUE(fRecusaDecisao(false, 4, 5).isEmpty());
    EXPECT_TRUE(fRecusaDecisao(true, 0, 0).isEmpty());
    EXPECT_EQ(fPerguntaDecisao(true, 1, QStringLiteral("Ana")),
              QStringLiteral("Confirma requer mudança de função do funcionário Ana?"));
    // With more than one employee the question gives the count and leaves out the name, although
    // one is passed.
    EXPECT_EQ(fPerguntaDecisao(false, 3, QStringLiteral("Ana")),
              QStringLiteral("Confirma que não requer mudança de funcção e a realocação dos 3 funcionários ?"));
    // The click works as a toggle for the change of function: undecided (0) and reallocated (2)
    // both become 1, and 1 goes back to undecided, not to an earlier reallocation.
    EXPECT_EQ(fStatusCliqueMF(0), 1);
    EXPECT_EQ(fStatusCliqueMF(2), 1);
    EXPECT_EQ(fStatusCliqueMF(1), 0);
    EXPECT_EQ(fTituloFuncionarios(QStringLiteral("Ana Souza")),
              QStringLiteral("Funcionários com Ocupação Divergente - Selecionado: ANA SOUZA"));
    EXPECT_EQ(fDescricaoComCodigo(QStringLiteral("Forno"), QStringLiteral("F1")), QStringLiteral("Forno - F1"));
    EXPECT_EQ(fDescricaoComCodigo(QStringLiteral("Forno"), QString()), QStringLiteral("Forno"));

    const auto func = [](int id, int status) {
        FuncionarioRealocacao f;
        f.ID_Funcionario = id;
        f.Status = status;
        return f;
    };
    // The order is an empty list, then an employee without a decision, then the printed list. The
    // printout matters only when someone has status 1, so a list with all at 2 passes without it.
    const struct {
        const char* caso;
        QList<FuncionarioRealocacao> lista;
        bool impressa;
        const char* msg; // the start of the refusal; "" none
    } casos[] = {
        {"nobody", {}, true, "Não existem funcionários com ocupaçoes divergente."},
        {"one undecided", {func(1, 2), func(2, 0)}, true, "É obrigatório informar para cada funcionário"},
        {"the list not printed", {func(1, 2), func(2, 1)}, false, "Existe(m) funcionário(s) que requer mudança"},
        {"the list printed", {func(1, 2), func(2, 1)}, true, ""},
        {"all reallocated, no list needed", {func(1, 2), func(2, 2)}, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString r = fRecusaVigenciaRealocacao(c.lista, c.impressa);
        // An empty text in the table means that no refusal is expected. The others are compared by
        // their beginning only.
        if (*c.msg)
            EXPECT_TRUE(r.startsWith(QString::fromUtf8(c.msg))) << r.toStdString();
        else
            EXPECT_TRUE(r.isEmpty()) << r.toStdString();
    }
}

TEST(RealocacaoRegras, ThePacketCarriesOnlyTheReallocatedWithTheirNewOccupation)
{
    // The ids all differ, so two columns swapped in the packet would show up.
    FuncionarioRealocacao a;
    a.ID_Funcionario = 10;
    a.Status = decRealocado;
    a.ID_LotacaoNovo = 4;
    a.ID_CargoNovo = 5;
    a.ID_Ocupacao = 100;
    a.ID_Admissao = 50;
    a.ID_CBO = 7;
    // The array counts from 0 and the columns from 1: index 0 goes to ChkList1EPI and index 4 to
    // ChkList5EPI.
    a.ChkListEPI[0] = 1;
    a.ChkListEPI[4] = 2;
    // The second employee keeps the new workplace and post of the first, so only his status can
    // keep him out of the packet.
    FuncionarioRealocacao b = a;
    b.ID_Funcionario = 11;
    b.Status = decMudancaFuncao;
    const DataPacket p = fPacoteRealocacao({a, b});
    // This has to stop the test on failure, because the lines below read row 0.
    ASSERT_EQ(p.rows.size(), 1u);
    // Columns are found by name, so the test does not depend on their order in the packet.
    const auto col = [&](const char* nome) { return p.rows[0].value(p.fieldIndex(QString::fromLatin1(nome))); };
    EXPECT_EQ(col("ID_Funcionario").toInt(), 10);
    EXPECT_EQ(col("ID_LotacaoNovo").toInt(), 4);
    EXPECT_EQ(col("ID_CargoNovo").toInt(), 5);
    EXPECT_EQ(col("ID_Ocupacao").toInt(), 100);
    EXPECT_EQ(col("ID_Admissao").toInt(), 50);
    EXPECT_EQ(col("ID_CBO").toInt(), 7);
    EXPECT_EQ(col("ChkList1EPI").toInt(), 1);
    EXPECT_EQ(col("ChkList5EPI").toInt(), 2);
    // A value that was never set must travel as null and not as zero.
    EXPECT_TRUE(col("Tipo_Jornada").isNull());
    // With every employee for the change of function no row goes.
    EXPECT_TRUE(fPacoteRealocacao({b}).rows.empty());
}
