// The risk-map record's decisions without a screen: the validity of a
// programme, the defaults of a new map with the eSocial rule, the contract
// and map in force of a site or of the client, the questions of closing the
// form, and the marks and searches of the responsible professionals.

#include "riskmaps/UMapaRiscosRegras.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace vemo::riskmaps;

namespace {

// The rule adds a year and then takes off a day, in that order. 15 March 2024 goes to 15 March
// 2025 and ends on the 14th. 29 February 2024 goes to 28 February 2025, as that year has no 29th,
// and ends on the 27th.
TEST(MapaRiscosRegras, ValidityEndsTwelveMonthsLaterLessOneDayOnTheMonthsLastDayWhenTheDayIsMissing)
{
    const struct {
        const char* caso;
        QDate inicio;
        QDate fim;
    } casos[] = {
        {"an ordinary day", {2024, 3, 15}, {2025, 3, 14}},
        {"29 February: the year's step lands on 28 February", {2024, 2, 29}, {2025, 2, 27}},
        {"31 January", {2024, 1, 31}, {2025, 1, 30}},
        {"31 December", {2024, 12, 31}, {2025, 12, 30}},
        {"1 January: the year's last day", {2025, 1, 1}, {2025, 12, 31}},
        {"1 March after a leap day", {2024, 3, 1}, {2025, 2, 28}},
        {"no start", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without a start both sides are null dates, which compare equal, so the result must be a
        // null date too and not a day counted from nothing.
        EXPECT_EQ(fFimVigencia(c.inicio), c.fim);
    }
}

// Turns the ordered list of defaults into a lookup by field name. The insert would silently
// replace an earlier value, so a field listed twice is reported before it.
QHash<QString, QVariant> padroes(const OrigemNovoMapa& o)
{
    QHash<QString, QVariant> h;
    for (const auto& [campo, v] : fPadroesNovoMapa(o)) {
        EXPECT_FALSE(h.contains(campo)) << campo.toStdString() << " set twice";
        h.insert(campo, v);
    }
    return h;
}

TEST(MapaRiscosRegras, ANewMapTakesTheSettingsTheCompanysModelsAndTheFixedStartingValues)
{
    // The logged company: its base document kinds and a model per slot.
    QHash<QString, QVariant> empresa{{QStringLiteral("Tipo_PPRA"), 1}, {QStringLiteral("Tipo_LTCAT"), 0},
                                     {QStringLiteral("Tipo_PCMSO"), 1}};
    // Each slot gets its own number, 10 to 23 for the 14 slots, so a model that lands in the wrong
    // slot's field cannot pass unnoticed.
    int modelo = 10;
    for (const QString& s : fSlotsPPRA() + fSlotsLTCAT() + fSlotsPCMSO())
        empresa.insert(QStringLiteral("ID_Frm") + s, modelo++);
    OrigemNovoMapa o;
    o.tpLevFatRiscos = 1;
    o.tpDocumentacao = 0;
    o.Tipo_LevPPRA = 1;
    o.Tipo_LevPCMSO = 0;
    // The defaults ask for the company's data by field name. A name the company does not have
    // gives an empty QVariant. The lambda refers to the local hash, so it must not outlive this
    // test.
    o.Empresa = [&](const QString& c) { return empresa.value(c); };
    o.gerEveSocial = 0;
    o.eSocialCliente = 0;
    o.ID_Usu_Cad = 77;
    const auto h = padroes(o);

    EXPECT_EQ(fSlotsPPRA().size() + fSlotsLTCAT().size() + fSlotsPCMSO().size(), 14);
    for (const QString& s : fSlotsPPRA() + fSlotsLTCAT() + fSlotsPCMSO()) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(h.value(QStringLiteral("ID_Frm") + s), empresa.value(QStringLiteral("ID_Frm") + s));
    }
    const struct {
        const char* campo;
        QVariant valor;
    } esperados[] = {
        {"tpLevFatRiscos", 1}, {"tpDocumentacao", 0}, {"Tipo_LevPPRA", 1}, {"Tipo_LevPCMSO", 0},
        {"Tipo_PPRA", 1},      {"Tipo_LTCAT", 0},     {"Tipo_PCMSO", 1},   {"Status_PPRA", 0},
        {"Status_LTCAT", 0},   {"Status_PCMSO", 0},   {"Status", 0},       {"PPRA_Terceirizado", 1},
        {"Tipo_QtdeFunc", 0},  {"Tipo_Cliente", 0},   {"Renova_PPRA", 0},  {"Renova_LTCAT", 0},
        {"Renova_PCMSO", 0},   {"eSocial", 0},        {"ID_Usu_Cad", 77},
    };
    for (const auto& e : esperados) {
        SCOPED_TRACE(e.campo);
        // An absent field would read as 0, which is also the expected value of many of these
        // fields. Its presence is therefore required before the value is compared.
        ASSERT_TRUE(h.contains(QString::fromLatin1(e.campo)));
        EXPECT_EQ(h.value(QString::fromLatin1(e.campo)).toInt(), e.valor.toInt());
    }
    // In the record's order: the settings first, the PPRA's models before
    // its status, the creator last.
    const auto lista = fPadroesNovoMapa(o);
    EXPECT_EQ(lista.first().first, QStringLiteral("tpLevFatRiscos"));
    EXPECT_EQ(lista.last().first, QStringLiteral("ID_Usu_Cad"));

    // A company without a model leaves the slot empty.
    o.Empresa = {};
    // Here there is no lookup at all, not just a missing model, and the defaults must still be
    // built without calling it. The check accepts a field that is absent as well as one that is
    // null.
    EXPECT_TRUE(padroes(o).value(QStringLiteral("ID_FrmPPRABase")).isNull());
}

// The values are the reverse of what one may expect: 0 means that events are reported and 1 that
// they are not. Only 0 on both sides gives 0. An empty setting counts as 1, so it has to be
// recognised before it is turned into a number, where it would become 0.
TEST(MapaRiscosRegras, ANewMapReportsToESocialOnlyWhenTheInstallationAndTheClientBothDo)
{
    const struct {
        QVariant instalacao, cliente;
        int eSocial;
    } casos[] = {
        {0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {QVariant(), 0, 1}, {0, QVariant(), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instalacao.toString().toStdString() + "/" + c.cliente.toString().toStdString());
        EXPECT_EQ(feSocialNovoMapa(c.instalacao, c.cliente), c.eSocial);
        // Runs the same pair through the full list of defaults, to show that the new record really
        // uses the rule.
        OrigemNovoMapa o;
        o.gerEveSocial = c.instalacao;
        o.eSocialCliente = c.cliente;
        EXPECT_EQ(padroes(o).value(QStringLiteral("eSocial")).toInt(), c.eSocial);
    }
}

// Both kinds of field use 0 for yes and 1 for no: the photo starts at 1, absent, and the ten
// upload fields at 0, included.
TEST(MapaRiscosRegras, ANewMapsAdditionalDataHasNoFacadePhotoAndEveryDocumentInItsProgramme)
{
    const auto v = fPadroesNovoAdicional();
    // Stops the test on another size, since the lines below read the first entry and depend on its
    // place in the list.
    ASSERT_EQ(v.size(), 11);
    EXPECT_EQ(v.first(), qMakePair(QStringLiteral("Foto_Fachada"), QVariant(1)));
    for (int i = 1; i < v.size(); ++i) {
        EXPECT_TRUE(v[i].first.startsWith(QStringLiteral("UpLoad_"))) << v[i].first.toStdString();
        EXPECT_EQ(v[i].second.toInt(), 0);
    }
}

// A site number other than 0 picks the site's pair, and 0 picks the client's. The pair is taken
// whole: site 12 without a contract gives 0 and 0, although the client has 502 and 902. An empty
// value comes back as 0.
TEST(MapaRiscosRegras, TheContractAndMapInForceAreTheSitesForASiteMapAndTheClientsOtherwise)
{
    const struct {
        const char* caso;
        int local;
        QVariant contratoLocal, mapaLocal, contratoCliente, mapaCliente;
        int contrato, mapa;
    } casos[] = {
        {"site map: the site's", 12, 501, 901, 502, 902, 501, 901},
        {"site map without its own: none, the client's do not count", 12, QVariant(), QVariant(), 502, 902, 0, 0},
        {"client map: the client's", 0, 501, 901, 502, 902, 502, 902},
        {"client map without a contract", 0, 501, 901, QVariant(), QVariant(), 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const VigenciaMapa v = fVigenciaMapa(c.local, c.contratoLocal, c.mapaLocal, c.contratoCliente, c.mapaCliente);
        EXPECT_EQ(v.iContrato, c.contrato);
        EXPECT_EQ(v.iMapa, c.mapa);
    }
}

// The order is additional data, header, upload. Yes to the first closes the form at once, even
// with the other two pending. Yes to the header only leads on to the upload warning, if there is
// one. No to whichever is asked keeps the form open.
TEST(MapaRiscosRegras, ClosingAsksInOrderAndStopsAtTheFirstAnswerThatDecides)
{
    using P = PerguntaFechamento;
    const struct {
        const char* caso;
        bool adicional, cabecalho, upload;
        QList<bool> respostas; // in the order asked
        QList<P> perguntas;
        bool fecha;
    } casos[] = {
        {"nothing pending", false, false, false, {}, {}, true},
        {"additional data, Yes: nothing else asked", true, true, true, {true}, {P::AdicionalPendente}, true},
        {"additional data, No", true, false, false, {false}, {P::AdicionalPendente}, false},
        {"header, No: the form stays", false, true, true, {false}, {P::CabecalhoPendente}, false},
        {"header, Yes, then the upload warning decides", false, true, true, {true, false},
         {P::CabecalhoPendente, P::UploadPCMSO}, false},
        {"header, Yes, no upload missing", false, true, false, {true}, {P::CabecalhoPendente}, true},
        {"only the upload warning, Yes", false, false, true, {true}, {P::UploadPCMSO}, true},
        {"only the upload warning, No", false, false, true, {false}, {P::UploadPCMSO}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QList<P> feitas;
        int i = 0;
        const bool fecha = fPodeFechar(c.adicional, c.cabecalho, c.upload, [&](P p) {
            feitas << p;
            // Past the end of the prepared answers the reply is Yes. A question too many then
            // shows up as a difference in the list of questions asked, and does not read outside
            // the list.
            return c.respostas.value(i++, true);
        });
        EXPECT_EQ(fecha, c.fecha);
        EXPECT_EQ(feitas, c.perguntas);
    }
}

// The first case meets all four conditions, and each of the others changes just one of them: copy
// attached, upload set to 1, status 1 instead of 2, documentation type 0. Each change alone must
// silence the warning.
TEST(MapaRiscosRegras, TheUploadWarningIsOnlyForAFinishedCustomisedPCMSOWithoutItsCopy)
{
    const struct {
        int tpDocumentacao, status, upload;
        bool anexada, avisa;
    } casos[] = {
        {1, 2, 0, false, true},  {1, 2, 0, true, false}, {1, 2, 1, false, false},
        {1, 1, 0, false, false}, {0, 2, 0, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tpDocumentacao << c.status << c.upload << c.anexada);
        EXPECT_EQ(fUploadPCMSOFaltando(c.tpDocumentacao, c.status, c.upload, c.anexada), c.avisa);
    }
    EXPECT_EQ(fPerguntaUploadPCMSO(), QStringLiteral("O PCMSO já foi finalizado, porém, ainda não foi feito o Upload do "
                                                     "Documento. Deseja realmente sair sem efetuar o Upload?"));
}

TEST(MapaRiscosRegras, ResponsiblesAreSearchedByTheProgrammeAndTheMarksSwitchAndEmptyTheHeader)
{
    // With true as the first argument the second has no effect. With false it decides between the
    // outside professionals, 0, and the company's own, 1.
    EXPECT_EQ(fFiltroResponsaveis(true, 0), QStringLiteral("MedicosPCMSO"));
    EXPECT_EQ(fFiltroResponsaveis(true, 1), QStringLiteral("MedicosPCMSO"));
    EXPECT_EQ(fFiltroResponsaveis(false, 0), QStringLiteral("PPRATerceirizado"));
    EXPECT_EQ(fFiltroResponsaveis(false, 1), QStringLiteral("PPRAProprio"));

    // In a mark 0 is ticked and 1 is not. An empty mark counts as not ticked, so switching it
    // gives 0. Read as a plain number it would be taken for 0 and switch to 1.
    EXPECT_EQ(fAlternaMarca(0), 1);
    EXPECT_EQ(fAlternaMarca(1), 0);
    EXPECT_EQ(fAlternaMarca(QVariant()), 0) << "an empty mark becomes ticked";

    // The header is emptied only when it holds the very id that is compared, 4401 here. An empty
    // first id matches nothing, so there is nothing to clear.
    EXPECT_TRUE(fEsvaziaCabecalho(4401, 4401));
    EXPECT_FALSE(fEsvaziaCabecalho(4401, 4402));
    EXPECT_FALSE(fEsvaziaCabecalho(QVariant(), 4401));

    // Only status 2, finished, restricts to consulting; 0 and 1 leave the record editable.
    EXPECT_TRUE(fSomenteConsulta(2));
    EXPECT_FALSE(fSomenteConsulta(1));
    EXPECT_FALSE(fSomenteConsulta(0));

    // The hyphen goes in after the letter. An empty group stays empty and does not become a lone
    // hyphen.
    EXPECT_EQ(fTextoCIPAGrupo(QStringLiteral("G01")), QStringLiteral("G-01"));
    EXPECT_EQ(fTextoCIPAGrupo(QString()), QString());
}

} // namespace

namespace {

TEST(MapaRiscosRegras, DocumentSlotsCarryTheirPackageParametersAndTheirCopysColumns)
{
    // The size is required first because the entries are then read by position. The order of the
    // table matters too: the first three slots take three, two and one parameters.
    ASSERT_EQ(fTabelaSlots().size(), 10);
    EXPECT_EQ(fSlotsDocumentos().first(), QStringLiteral("PPRABase"));
    // A different number for each kind of id makes both the choice and the order of the parameters
    // visible in the text. Names other than the two tested all give 512.
    const auto campo = [](const QString& c) -> QVariant {
        if (c == QStringLiteral("ID_Empresa"))
            return 1;
        if (c == QStringLiteral("ID_Cliente"))
            return 90;
        return 512;
    };
    // Each value ends with a semicolon, the last one included, so a single parameter is "512;" and
    // not "512".
    EXPECT_EQ(fParametrosSlot(fTabelaSlots()[0], campo), QStringLiteral("1;90;512;"));
    EXPECT_EQ(fParametrosSlot(fTabelaSlots()[1], campo), QStringLiteral("90;512;"));
    EXPECT_EQ(fParametrosSlot(fTabelaSlots()[2], campo), QStringLiteral("512;"));
    EXPECT_EQ(fSlotsDoPrograma(1).size(), 2);
    EXPECT_EQ(fSlotsDoPrograma(2).size(), 4);
}

// While in elaboration, a slot marked Não Gerar keeps its box, so that the choice can be undone,
// but loses the icon and the button. Once finished, only the button of a used slot remains, for
// viewing. A customised PCMSO still without its copy gets all three back although its status is 2.
TEST(MapaRiscosRegras, DocumentControlsFollowTheProgrammesStateAndTheSlotsUse)
{
    const struct {
        const char* caso;
        int status;
        bool pcmsoFaltando;
        int upload;
        bool caixa, icone, botao;
    } casos[] = {
        {"not started", 0, false, 0, false, false, false},
        {"in elaboration, used", 1, false, 0, true, true, true},
        {"in elaboration, Não Gerar", 1, false, 1, true, false, false},
        {"finished: view only", 2, false, 0, false, false, true},
        {"finished, Não Gerar", 2, false, 1, false, false, false},
        {"customised PCMSO finished without its copy", 2, true, 0, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The two rules work in sequence: the first decides from status and missing copy whether
        // the options are open, and the second applies that to one slot together with its own
        // upload value.
        const bool opcoes = fOpcoesDocumentos(c.status, c.pcmsoFaltando);
        const ControlesSlotDocto s = fControlesSlot(c.status, opcoes, c.upload);
        EXPECT_EQ(s.bCaixa, c.caixa);
        EXPECT_EQ(s.bUpload, c.icone);
        EXPECT_EQ(s.bBotao, c.botao);
    }
    EXPECT_EQ(fTituloDocumentos(2), QStringLiteral("Visualizar"));
    EXPECT_EQ(fTituloDocumentos(1), QStringLiteral("Geração e Upload da Documentação"));
    // Both conditions are needed: the first argument true and a survey type of 0. The other two
    // checks break one condition each.
    EXPECT_TRUE(fCargoHabilitado(true, 0));
    EXPECT_FALSE(fCargoHabilitado(true, 1)) << "a survey by groups";
    EXPECT_FALSE(fCargoHabilitado(false, 0));
    // With the first argument true the option is ticked although the second is false, and the user
    // cannot change it. With the first false and the second true it is ticked as well, but stays
    // free to change.
    const OpcaoEquipamentos pontos = fOpcaoEquipamentos(true, false, true);
    EXPECT_TRUE(pontos.bMarcado);
    EXPECT_FALSE(pontos.bHabilitado);
    const OpcaoEquipamentos semPontos = fOpcaoEquipamentos(false, true, true);
    EXPECT_TRUE(semPontos.bMarcado);
    EXPECT_TRUE(semPontos.bHabilitado);
}

// The number selects the programme: 0 PPRA, 1 LTCAT, 2 PCMSO. The dates come in another order:
// LTCAT, PPRA, PCMSO. Only the selected programme's date is demanded, so a PPRA upload without the
// LTCAT date gives no message.
TEST(MapaRiscosRegras, UploadDatesAndTheConsultOnlyAttachments)
{
    const QDate d(2024, 3, 15);
    EXPECT_EQ(fFaltaDataUpload(1, {}, d, d), QStringLiteral("É obrigatório o preenchimento da data de realização do LTCAT."));
    EXPECT_EQ(fFaltaDataUpload(2, d, d, {}), QStringLiteral("É obrigatório o preenchimento da vigência do PCMSO."));
    EXPECT_EQ(fFaltaDataUpload(0, d, {}, d), QStringLiteral("É obrigatório o preenchimento da vigência do PPRA."));
    EXPECT_EQ(fFaltaDataUpload(0, {}, d, d), QString());
    // Three different days show which one is taken. An LTCAT copy gets its own date as the start
    // and a null date as the end.
    EXPECT_EQ(fDatasCopia(1, d, d.addDays(1), d.addDays(2)), qMakePair(d, QDate()));

    const struct {
        const char* caso;
        // In these cases the first value tells a copy, 1, from a manual attachment, 0. The second
        // is not 0 for an addendum. The third is the programme, here counted from 1: PPRA, LTCAT,
        // PCMSO.
        LinhaAnexo linha;
        // The first value is 1 for a map in force, followed by the states of PPRA, LTCAT and
        // PCMSO, where 2 is finished. A copy of the map is locked by either: the PCMSO copy is
        // consult only with its programme at 1, because the map is in force. An addendum's copy
        // follows the addendum instead: it stays open under a finished map and is locked when
        // closed, even if the map's values are all 0.
        EstadoMapaAnexos mapa;
        bool somenteConsulta;
    } casos[] = {
        {"manual attachment of a map in force", {0, 0, 0, 0, 0, 0}, {1, 2, 2, 2}, false},
        {"PPRA copy, PPRA in elaboration", {1, 0, 1, 0, 0, 0}, {0, 1, 0, 0}, false},
        {"PPRA copy, PPRA finished", {1, 0, 1, 0, 0, 0}, {0, 2, 0, 0}, true},
        {"LTCAT copy, LTCAT finished", {1, 0, 2, 0, 0, 0}, {0, 2, 2, 0}, true},
        {"PCMSO copy, map in force", {1, 0, 3, 0, 0, 0}, {1, 2, 0, 1}, true},
        {"addendum copy, addendum open", {1, 4, 1, 0, 1, 0}, {1, 2, 2, 2}, false},
        {"addendum copy, addendum closed", {1, 4, 1, 1, 1, 0}, {0, 0, 0, 0}, true},
        {"addendum PCMSO copy finished", {1, 4, 3, 0, 0, 2}, {0, 0, 0, 0}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(fAnexoSomenteConsulta(c.linha, c.mapa), c.somenteConsulta);
    }

    // Both columns hold the id 77 on purpose, so the id alone cannot decide: the first argument
    // must limit which columns are searched. With 2 the PPRA annex is found, with 3 the LTCAT
    // base. An id that is in no column, such as 78, gives an empty name.
    const QHash<QString, QVariant> links{{QStringLiteral("ID_DigPPRAAnexoII"), 77}, {QStringLiteral("ID_DigLTCATBase"), 77}};
    const auto link = [&](const QString& c) { return links.value(c); };
    EXPECT_EQ(fColunaDaCopia(2, 77, link), QStringLiteral("ID_DigPPRAAnexoII"));
    EXPECT_EQ(fColunaDaCopia(3, 77, link), QStringLiteral("ID_DigLTCATBase"));
    EXPECT_EQ(fColunaDaCopia(2, 78, link), QString());
}

} // namespace
