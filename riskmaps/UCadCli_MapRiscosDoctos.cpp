// The risk-map record's programme documents: the slots of each programme's
// page (print, or open the signed copy; "Não Gerar"; upload of the signed
// copy), the customised documents' buttons and the "Documentos Anexados" tab.

#include "UCadCli_MapRiscos.h"

#include "UMRAdendosRegras.h"
#include "UMapaRiscosRegras.h"

#include "clients/UContratosRegras.h"
#include "clients/UDoctos_Anexo.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoes.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"
#include "core/rules/UCopiasMapa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QStyle>

namespace vemo {

using namespace riskmaps;

namespace {

// An absent, closed or null source comes back as one and the same empty QVariant, and so does a
// field the dataset doesn't have. Callers can read a header that isn't open yet, but they can't
// tell these cases apart, nor notice a misspelt field name.
QVariant valorDocto(const ClientDataSet* ds, const QString& campo)
{
    if (!ds || !ds->Active())
        return {};
    const Field* f = ds->FindField(campo);
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// The default stands in only for an empty value. A value that is present but isn't a number goes
// through toInt and gives 0, whatever padrao says.
int inteiroDocto(const ClientDataSet* ds, const QString& campo, int padrao = 0)
{
    const QVariant v = valorDocto(ds, campo);
    return v.isNull() ? padrao : v.toInt();
}

// The position in this array is the iPrograma used throughout: 0 PPRA, 1 LTCAT, 2 PCMSO. The names
// are also parts of field, slot and widget names, and the date arrays in BtnUpLoadSlotClick follow
// the same order, so a change of order or spelling reaches all of them.
const char* const kProgramas[] = {"PPRA", "LTCAT", "PCMSO"};

QString fCampoStatus(int iPrograma)
{
    return QStringLiteral("Status_") + QString::fromLatin1(kProgramas[iPrograma]);
}

// Gives the slot name that a programme's customised document is stored under. For iPrograma 0 it
// is "PPRABase", from which the callers build the columns "UpLoad_PPRABase" and "ID_DigPPRABase".
QString fBase(int iPrograma)
{
    return QString::fromLatin1(kProgramas[iPrograma]) + QStringLiteral("Base");
}

QPushButton* fIconeUpLoad(QWidget* Pai, const QString& sNome)
{
    auto* b = MakeButton(Pai, sNome.toLatin1().constData(), QString());
    b->setIcon(b->style()->standardIcon(QStyle::SP_ArrowUp));
    b->setToolTip(QStringLiteral("Upload do documento assinado"));
    b->setFixedWidth(32);
    return b;
}

} // namespace

// The caption is the key, compared exactly, accents included. pHabDocumentos and fGrupoDocumentos
// use the result without testing for null, so the captions they ask for must stay the same as
// those fOpcoesPersonalizado gives for programme 0.
QCheckBox* DocumentosPrograma::Opcao(const QString& sTexto) const
{
    for (QCheckBox* c : Opcoes) {
        if (c->text() == sTexto)
            return c;
    }
    return nullptr;
}

// Builds both variants of a programme's documents at once and leaves the choice between them to
// pHabDocumentos. It appends to the Slots and Opcoes of Documentos[iPrograma], so it must run once
// per programme; a second run would double the entries.
QWidget* TFrmCadCli_MapRiscos::fGrupoDocumentos(QWidget* Pai, int iPrograma)
{
    DocumentosPrograma& d = Documentos[iPrograma];
    d.iPrograma = iPrograma;
    const QString programa = QString::fromLatin1(kProgramas[iPrograma]);
    auto* lugar = MakeNamed<QWidget>(Pai, ("PanelDocumentos" + programa).toLatin1().constData());
    auto* pilha = new QStackedLayout(lugar);
    // StackAll lays both group boxes over the same area and leaves their visibility alone, so
    // pHabDocumentos can switch with setVisible on each group instead of changing a current page.
    pilha->setStackingMode(QStackedLayout::StackAll);

    // The standard documents: a row per slot.
    d.GbxPadrao = MakeNamed<QGroupBox>(lugar, ("GbxDocumentos" + programa).toLatin1().constData());
    auto* g = new QGridLayout(d.GbxPadrao);
    g->setVerticalSpacing(2);
    int coluna = 0;
    for (const SlotDocto& slot : fSlotsDoPrograma(iPrograma)) {
        ControlesDocto c;
        c.Slot = slot;
        c.Btn = MakeButton(d.GbxPadrao, ("Btn" + slot.sSlot).toLatin1().constData(), slot.sBotao);
        c.BtnUpLoad = fIconeUpLoad(d.GbxPadrao, QStringLiteral("BtnUpLoad_") + slot.sSlot);
        c.CkbUpLoad = MakeNamed<QCheckBox>(d.GbxPadrao, ("CkbUpLoad_" + slot.sSlot).toLatin1().constData());
        c.CkbUpLoad->setText(QStringLiteral("Não Gerar"));
        auto* linha = new QHBoxLayout;
        linha->setSpacing(2);
        linha->addWidget(c.Btn, 1);
        linha->addWidget(c.BtnUpLoad);
        g->addLayout(linha, 0, coluna);
        g->addWidget(c.CkbUpLoad, 1, coluna);
        ++coluna;
        d.Slots << c;
        // The handlers keep the slot's name and not a reference to its entry: Slots is still
        // growing in this loop, and an append may move the entries. The click looks the entry up
        // again by name.
        const QString nome = slot.sSlot;
        const QString descricao = slot.sDescricao;
        QCheckBox* caixa = c.CkbUpLoad;
        ConnectGuarded(c.Btn, &QPushButton::clicked, this, [this, iPrograma, nome] {
            for (const ControlesDocto& x : Documentos[iPrograma].Slots) {
                if (x.Slot.sSlot == nome)
                    BtnSlotClick(x);
            }
        });
        ConnectGuarded(c.BtnUpLoad, &QPushButton::clicked, this,
                       [this, iPrograma, nome, descricao] { BtnUpLoadSlotClick(iPrograma, nome, descricao); });
        // The signal is clicked and not toggled, because pMostraCaixas ticks the boxes with
        // setChecked. That emits toggled but not clicked, so showing a record doesn't put
        // CdsCli_MRAd into edit.
        ConnectGuarded(caixa, &QCheckBox::clicked, this,
                       [this, iPrograma, caixa, nome] { CkbUpLoadClick(iPrograma, caixa, nome); });
    }
    // After the loop coluna is the first column with no slot in it. Giving that one the stretch
    // takes up the spare width and keeps the slots together on the left.
    g->setColumnStretch(coluna, 1);
    pilha->addWidget(d.GbxPadrao);

    // The customised document: one button, its box, its icon and options.
    d.GbxPersonalizado = MakeNamed<QGroupBox>(lugar, ("GbxPersonalizado" + programa).toLatin1().constData());
    auto* p = new QGridLayout(d.GbxPersonalizado);
    p->setVerticalSpacing(2);
    d.BtnPersonalizado = MakeButton(d.GbxPersonalizado, ("Btn" + programa + "Personalizado").toLatin1().constData(),
                                    fNomePersonalizado(iPrograma));
    d.BtnUpLoadPersonalizado = fIconeUpLoad(d.GbxPersonalizado, QStringLiteral("BtnUpLoad_") + programa
                                                                    + QStringLiteral("Personalizado"));
    d.CkbUpLoadPersonalizado = MakeNamed<QCheckBox>(
        d.GbxPersonalizado, ("CkbUpLoad_" + programa + "Personalizado").toLatin1().constData());
    d.CkbUpLoadPersonalizado->setText(QStringLiteral("Não Gerar"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(d.BtnPersonalizado);
    linha->addWidget(d.BtnUpLoadPersonalizado);
    linha->addWidget(d.CkbUpLoadPersonalizado);
    linha->addStretch(1);
    p->addLayout(linha, 0, 0, 1, 4);
    int i = 0;
    for (const QString& texto : fOpcoesPersonalizado(iPrograma)) {
        auto* c = new QCheckBox(texto, d.GbxPersonalizado);
        c->setObjectName(QStringLiteral("CkbOpcao%1_%2").arg(programa).arg(i));
        c->setChecked(true);
        // Row 0 holds the button line, which spans four columns, and the options fill the rows
        // below four at a time. Option 5, for instance, goes to row 2, column 1.
        p->addWidget(c, 1 + i / 4, i % 4);
        d.Opcoes << c;
        ++i;
    }
    pilha->addWidget(d.GbxPersonalizado);
    ConnectGuarded(d.BtnPersonalizado, &QPushButton::clicked, this, [this, iPrograma] { BtnPersonalizadoClick(iPrograma); });
    ConnectGuarded(d.BtnUpLoadPersonalizado, &QPushButton::clicked, this, [this, iPrograma] {
        // The customised document goes through the same upload as the slots, under the programme's
        // base slot name, so its link ends up in the "ID_Dig" column of that base.
        BtnUpLoadSlotClick(iPrograma, fBase(iPrograma), fDescricaoPersonalizado(iPrograma));
    });
    QCheckBox* caixa = d.CkbUpLoadPersonalizado;
    ConnectGuarded(caixa, &QCheckBox::clicked, this,
                   [this, iPrograma, caixa] { CkbUpLoadClick(iPrograma, caixa, fBase(iPrograma)); });
    if (iPrograma == 0) {
        QCheckBox* pontos = d.Opcao(QStringLiteral("Pontos de Avaliação"));
        // Here toggled is wanted, so that a change made by code also updates the equipment option
        // that depends on this box. pHabDocumentos doesn't set this box's own mark, so the call
        // can't come back to itself.
        connect(pontos, &QCheckBox::toggled, this, [this] { Guard([this] { pHabDocumentos(0); }); });
    }
    return lugar;
}

// Brings the boxes in line with the additional row and then recalculates what is enabled. Only a
// stored 1 ticks a box; a null, or a dataset that is closed, leaves it unticked. It has to be
// called again whenever CdsCli_MRAd is reopened.
void TFrmCadCli_MapRiscos::pMostraCaixas(int iPrograma)
{
    DocumentosPrograma& d = Documentos[iPrograma];
    for (const ControlesDocto& c : d.Slots)
        c.CkbUpLoad->setChecked(inteiroDocto(CdsCli_MRAd, QStringLiteral("UpLoad_") + c.Slot.sSlot) == 1);
    d.CkbUpLoadPersonalizado->setChecked(inteiroDocto(CdsCli_MRAd, QStringLiteral("UpLoad_") + fBase(iPrograma)) == 1);
    pHabDocumentos(iPrograma);
}

bool TFrmCadCli_MapRiscos::fCopiaPCMSOFaltando()
{
    const ClientDataSet* h = Cabecalho();
    if (!fUploadPCMSOFaltando(inteiroDocto(h, QStringLiteral("tpDocumentacao")),
                              inteiroDocto(h, QStringLiteral("Status_PCMSO")),
                              inteiroDocto(CdsCli_MRAd, QStringLiteral("UpLoad_PCMSOBase"), 1), false))
        return false;
    // The slots are consulted only when the header and the box haven't already settled the answer.
    // value(0) gives a default entry should the list come back empty, so there is no access out of
    // range.
    return fSlots({QStringLiteral("PCMSOBase")}, 2).value(0).Falta();
}

// Sets titles, visibility and enabled states from the header, the additional row and m_gravado. It
// is called after clicks, uploads and reloads, and it may change the mark of the equipment option
// but doesn't write to a dataset. With the header closed it leaves the controls as they were.
void TFrmCadCli_MapRiscos::pHabDocumentos(int iPrograma)
{
    DocumentosPrograma& d = Documentos[iPrograma];
    const ClientDataSet* h = Cabecalho();
    if (!h || !h->Active())
        return;
    const int status = inteiroDocto(h, fCampoStatus(iPrograma));
    const bool personalizado = inteiroDocto(h, QStringLiteral("tpDocumentacao")) == 1;
    const QString titulo = fTituloDocumentos(status);
    d.GbxPadrao->setTitle(titulo);
    d.GbxPersonalizado->setTitle(titulo);
    d.GbxPadrao->setVisible(!personalizado);
    d.GbxPersonalizado->setVisible(personalizado);
    // An unsaved record has its options disabled whatever the status. The order of the tests also
    // means that fCopiaPCMSOFaltando runs only for a saved PCMSO with customised documentation.
    const bool opcoes = m_gravado && fOpcoesDocumentos(status, iPrograma == 2 && personalizado && fCopiaPCMSOFaltando());
    const auto aplica = [](QCheckBox* caixa, QPushButton* icone, QPushButton* botao, const ControlesSlotDocto& c) {
        caixa->setEnabled(c.bCaixa);
        icone->setEnabled(c.bUpload);
        botao->setEnabled(c.bBotao);
    };
    for (const ControlesDocto& c : d.Slots)
        aplica(c.CkbUpLoad, c.BtnUpLoad, c.Btn,
               fControlesSlot(m_gravado ? status : 0, opcoes,
                              inteiroDocto(CdsCli_MRAd, QStringLiteral("UpLoad_") + c.Slot.sSlot)));
    aplica(d.CkbUpLoadPersonalizado, d.BtnUpLoadPersonalizado, d.BtnPersonalizado,
           fControlesSlot(m_gravado ? status : 0, opcoes,
                          inteiroDocto(CdsCli_MRAd, QStringLiteral("UpLoad_") + fBase(iPrograma))));
    for (QCheckBox* c : d.Opcoes)
        c->setEnabled(opcoes);
    if (iPrograma == 0) {
        QCheckBox* cargo = d.Opcao(QStringLiteral("Cargo"));
        // This comes after the loop that enabled all the options alike, because "Cargo" has a
        // further condition from tpLevFatRiscos. Run before the loop, its result would be
        // overwritten.
        cargo->setEnabled(fCargoHabilitado(opcoes, inteiroDocto(h, QStringLiteral("tpLevFatRiscos"))));
        QCheckBox* equipamentos = d.Opcao(QStringLiteral("Equipamentos Utilizados nas Avaliações"));
        // The current mark goes in and the new one comes out, so the mark may change along with
        // the enabled state, depending on whether "Pontos de Avaliação" is ticked.
        const OpcaoEquipamentos e = fOpcaoEquipamentos(d.Opcao(QStringLiteral("Pontos de Avaliação"))->isChecked(),
                                                       equipamentos->isChecked(), opcoes);
        equipamentos->setChecked(e.bMarcado);
        equipamentos->setEnabled(e.bHabilitado);
    }
}

void TFrmCadCli_MapRiscos::CkbUpLoadClick(int iPrograma, QCheckBox* Caixa, const QString& sSlot)
{
    const bool personalizado = inteiroDocto(Cabecalho(), QStringLiteral("tpDocumentacao")) == 1;
    const bool caixaPersonalizada = Caixa == Documentos[iPrograma].CkbUpLoadPersonalizado;
    // A customised box writes only while the documentation is customised, a
    // standard base box only while it is standard.
    const bool base = sSlot == fBase(iPrograma);
    // The customised box and a standard slot named like the base share one column. With
    // tpDocumentacao 1, a click on the standard "PPRABase" box gives false against true and writes
    // nothing, while the customised box gives true against true and writes.
    if (!base || caixaPersonalizada == personalizado) {
        if (!CdsCli_MRAd->IsEditing())
            CdsCli_MRAd->Edit();
        // The value stays in the open edit and isn't posted here. The record's save stores it, and
        // BtnPersonalizadoClick finds it through IsEditing.
        CdsCli_MRAd->FieldByName(QStringLiteral("UpLoad_") + sSlot)->SetAsInteger(Caixa->isChecked() ? 1 : 0);
    }
    pHabDocumentos(iPrograma);
}

// Loads the map's copies of one document type and remembers that type in the Tag, so that repeated
// calls cost nothing. Only the type is compared: for another map, or to read the rows afresh, the
// dataset must be closed first.
void TFrmCadCli_MapRiscos::pAbriTab_DoctoAnexo(int iTipo_Docto)
{
    ClientDataSet* ds = CdsDoctos_Anexo;
    if (ds->Active() && ds->Tag() == iTipo_Docto)
        return;
    ds->Close();
    if (ds->params().isEmpty())
        ds->FetchParams();
    // The values are assigned by position and not by name, so this order of type, client and map
    // must match the order of the query's parameters.
    const QVariant valores[] = {iTipo_Docto, inteiroDocto(Cabecalho(), QStringLiteral("ID_Cliente")), fMapa()};
    for (int i = 0; i < 3 && i < ds->params().count(); ++i)
        ds->params()[i].value = valores[i];
    ds->Open();
    ds->SetTag(iTipo_Docto);
}

// The row is needed for its extension, and the file name is then built from map, copy id and
// extension exactly as pEnviaCopia builds it for the upload. A change to the naming on one side
// only would leave stored copies unreachable.
void TFrmCadCli_MapRiscos::pAbreCopia(int iTipo_Docto, int iID_DoctoAnexo)
{
    CursorEspera espera;
    pAbriTab_DoctoAnexo(iTipo_Docto);
    if (!CdsDoctos_Anexo->Locate(QStringLiteral("ID_DoctoAnexo"), iID_DoctoAnexo)) {
        MsgBox(QStringLiteral("Documento não encontrado na tabela Docto_Anexo."));
        return;
    }
    const QString pasta = fDirTempPrivado();
    if (pasta.isEmpty())
        MsgBoxAbort(QStringLiteral("Não foi possível criar a pasta temporária para abrir o documento. Verifique o "
                                   "espaço e as permissões da pasta temporária do sistema."));
    const QString nome = clients::fNomeDocumento(fPrefixoCopiaMapa(fMapa(), iID_DoctoAnexo),
                                                 valorDocto(CdsDoctos_Anexo, QStringLiteral("Extensao")).toString().trimmed());
    if (fExcDownLoadFileServer(clients::fPastaDocumentos(inteiroDocto(Cabecalho(), QStringLiteral("ID_Cliente"))), pasta,
                               nome))
        pAbreArquivo(pasta + nome);
}

void TFrmCadCli_MapRiscos::BtnSlotClick(const ControlesDocto& c)
{
    const int programa = c.Slot.iPrograma;
    fPermissao(2, 301, qint16(fRecursoDocumentos(programa)), nivRecurso, opAcesso, true, true);
    // Saving comes before the link and the header are read, so the choice between copy and print,
    // and the print's parameters, rest on stored data.
    pSalvaAntes();
    const int copia = inteiroDocto(CdsCli_MRAd, QStringLiteral("ID_Dig") + c.Slot.sSlot);
    // A linked signed copy takes precedence: the button then opens it and the document isn't
    // generated again. With a link of 0 or null the slot's package runs, with parameters read from
    // the header field by field.
    if (copia > 0) {
        pAbreCopia(fTipoDoctoPrograma(programa), copia);
        return;
    }
    const ClientDataSet* h = Cabecalho();
    pExecutaPacote(c.Slot.sPacote, c.Slot.sClasse, c.Slot.sComponente,
                   fParametrosSlot(c.Slot, [h](const QString& campo) { return valorDocto(h, campo); }),
                   mpPreparaPreview, 0);
}

// Checks the programme's dates and fills the request for pEnviaCopia. The record is saved first,
// because pEnviaCopia cancels whatever is pending in CdsCli_MRAd when it ends, which would
// otherwise drop the user's unsaved changes.
void TFrmCadCli_MapRiscos::BtnUpLoadSlotClick(int iPrograma, const QString& sSlot, const QString& sDescricao)
{
    pSalvaAntes();
    ClientDataSet* h = Cabecalho();
    // Both arrays are indexed by iPrograma. LTCAT has a single survey date, so the same field
    // stands for its start and its end.
    const char* const inicios[] = {"Dta_IniPPRA", "Dta_LevLTCAT", "Dta_IniPCMSO"};
    const char* const fins[] = {"Dta_FinPPRA", "Dta_LevLTCAT", "Dta_FinPCMSO"};
    const QDate lev = valorDocto(h, QStringLiteral("Dta_LevLTCAT")).toDate();
    const QDate ini = valorDocto(h, QString::fromLatin1(inicios[iPrograma])).toDate();
    const QDate fim = valorDocto(h, QString::fromLatin1(fins[iPrograma])).toDate();
    const QString falta = fFaltaDataUpload(iPrograma, lev, ini, fim);
    if (!falta.isEmpty()) {
        if (iPrograma == 1)
            DtpDta_LevLTCAT->setFocus();
        MsgBoxAbort(falta);
    }
    const QPair<QDate, QDate> datas = fDatasCopia(iPrograma, lev, ini, fim);
    EnvioCopia e;
    e.iPrograma = iPrograma;
    e.sDescricao = sDescricao;
    e.dDocto = datas.first;
    e.dVigencia = datas.second;
    e.Vinculo = CdsCli_MRAd;
    e.sColuna = QStringLiteral("ID_Dig") + sSlot;
    pEnviaCopia(e);
}

// Stores a signed copy in steps: pick the file, create the row if there is none to reuse, send the
// file, then write the extension and the link in one apply. A failure after the row exists removes
// a new row through retiraNova. The caller must have saved the linked dataset beforehand.
void TFrmCadCli_MapRiscos::pEnviaCopia(const EnvioCopia& e)
{
    ClientDataSet* h = Cabecalho();
    const int iPrograma = e.iPrograma;
    ClientDataSet* vinculo = e.Vinculo;
    const int tipo = fTipoDoctoPrograma(iPrograma);
    ClientDataSet* ds = CdsDoctos_Anexo;
    pAbriTab_DoctoAnexo(tipo);
    // Whatever is left pending goes back on every exit.
    const auto fim_ = qScopeGuard([this, ds, vinculo] {
        for (ClientDataSet* d : {ds, vinculo}) {
            if (d->IsEditing())
                d->Cancel();
            if (d->ChangeCount() > 0)
                d->CancelUpdates();
        }
        Guard([this] {
            for (int p = 0; p < 3; ++p)
                pHabDocumentos(p);
        });
    });
    const QString coluna = e.sColuna;
    const int link = inteiroDocto(vinculo, coluna);
    // A link whose row isn't among the loaded copies is treated like no link. With link 812 and no
    // such row, a new id is drawn and the slot's column is pointed at it.
    const bool reusa = link > 0 && ds->Locate(QStringLiteral("ID_DoctoAnexo"), link);
    const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Resultado"),
                                            QStringLiteral("PDF (*.pdf);;All (*.jpg *.JPG)"));
    if (arquivo.isEmpty())
        return;
    pValidaTamanhoUpload(arquivo, QStringLiteral("MB"), clients::kLimiteDocumentoMB);
    const QString extensao = e.bExtensaoExata ? fExtensaoExataCopia(arquivo) : clients::fExtensaoDocumento(arquivo);
    if (extensao.isEmpty())
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    const auto falhaGravacao = [] { MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!")); };
    int id = link;
    if (!reusa) {
        // The new row is stored first: the file store takes a copy's file
        // only for a row of the map that exists.
        id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_DoctoAnexo"));
        try {
            ds->Append();
            const QList<QPair<const char*, QVariant>> valores = {
                {"ID_DoctoAnexo", id},
                {"ID_Cliente", inteiroDocto(h, QStringLiteral("ID_Cliente"))},
                {"ID_Registro", fMapa()},
                {"ID_RegFilho", e.iRegFilho > 0 ? QVariant(e.iRegFilho) : QVariant()},
                {"Descricao", e.sDescricao},
                {"Dta_Docto", e.dDocto},
                {"Dta_Vigencia", e.dVigencia},
                {"Tipo_Registro", fTipoRegistroPrograma(iPrograma)},
                {"Tipo_Docto", tipo},
                {"Orig_Registro", 1},
                {"App_SESMT", 0},
                {"Status", 0},
                {"ID_Usu_Cad", fIDUsuarioLogado()}};
            for (const auto& [campo, v] : valores) {
                Field* f = ds->FieldByName(QString::fromLatin1(campo));
                // In Qt 6 a QVariant holding an invalid QDate isn't itself null, so the second
                // test is needed for a missing date to be stored as null.
                if (v.isNull() || (v.typeId() == QMetaType::QDate && !v.toDate().isValid()))
                    f->Clear();
                else
                    f->SetValue(v);
            }
            ds->Post();
            pAplicaJuntos({ds});
        } catch (const AbortException&) {
            throw;
        } catch (...) {
            falhaGravacao();
        }
    }
    // A new row whose file did not come, or whose file and link could not
    // be stored, goes again: neither the row nor the link stays.
    const auto retiraNova = [this, ds, reusa, id] {
        if (reusa)
            return;
        Guard([this, ds, id] {
            m_vinculoCopia.clear();
            if (ds->IsEditing())
                ds->Cancel();
            if (ds->ChangeCount() > 0)
                ds->CancelUpdates();
            if (ds->Locate(QStringLiteral("ID_DoctoAnexo"), id)) {
                ds->Delete();
                pAplicaJuntos({ds});
            }
        });
    };
    if (!fExcUpLoadFileServer(arquivo, clients::fPastaDocumentos(inteiroDocto(h, QStringLiteral("ID_Cliente"))),
                              clients::fNomeDocumento(fPrefixoCopiaMapa(fMapa(), id), extensao))) {
        retiraNova();
        Abort();
    }
    // The file's extension and, for a new copy, its slot's link in one
    // apply (the link by the apply's command, on the server).
    const auto limpa = qScopeGuard([this] { m_vinculoCopia.clear(); });
    try {
        ds->Locate(QStringLiteral("ID_DoctoAnexo"), id);
        ds->Edit();
        ds->FieldByName(QStringLiteral("Extensao"))->SetAsString(extensao);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        ds->Post();
        // Set only for a new copy, since a reused row is already linked. iRegFilho goes in as 0
        // for a copy of the map itself and as its own value for a copy that belongs to a child
        // record.
        if (!reusa)
            m_vinculoCopia = fComandoVinculaCopia(fMapa(), qMax(e.iRegFilho, 0), coluna);
        pAplicaJuntos({ds});
        m_vinculoCopia.clear();
    } catch (const AbortException&) {
        retiraNova();
        throw;
    } catch (...) {
        retiraNova();
        falhaGravacao();
    }
    // The local row only mirrors what the server already holds. MergeChangeLog makes the value
    // part of the unchanged data, so the guard at the end finds no pending change to cancel and a
    // later save doesn't send the link again.
    if (!reusa) {
        // The server wrote the link: the additional row shows it.
        if (vinculo->IsEditing())
            vinculo->Cancel();
        if (vinculo->ChangeCount() > 0)
            vinculo->CancelUpdates();
        vinculo->Edit();
        vinculo->FieldByName(coluna)->SetAsInteger(id);
        vinculo->Post();
        vinculo->MergeChangeLog();
    }
}

// Opens the signed copy if one is linked, otherwise checks the programme's required items and
// generates the document. Pending changes are saved first, after a question; a refusal aborts, so
// the document isn't built from data that differs from the stored record.
void TFrmCadCli_MapRiscos::BtnPersonalizadoClick(int iPrograma)
{
    ClientDataSet* h = Cabecalho();
    if (h->IsEditing() || (CdsCli_MRAd->Active() && (CdsCli_MRAd->IsEditing() || CdsCli_MRAd->ChangeCount() > 0))) {
        if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
            Abort();
        pGrava();
    }
    const int copia = inteiroDocto(CdsCli_MRAd, QStringLiteral("ID_Dig") + fBase(iPrograma));
    if (copia < 1) {
        QStringList faltas;
        // The programme's own items (its copies are what is being built).
        if (iPrograma == 0) {
            DadosFinalizarPPRA d = fDadosFinalizarPPRA();
            // Emptying the slots takes the signed copies out of the check. Otherwise a missing
            // copy could block the very document that has to be printed before it can be signed.
            d.Slots.clear();
            faltas = fFaltasFinalizarPPRA(d);
        } else if (iPrograma == 1) {
            DadosFinalizarLTCAT d = fDadosFinalizarLTCAT();
            d.Slots.clear();
            faltas = fFaltasFinalizarLTCAT(d);
        } else {
            DadosVigenciaPCMSO d = fDadosVigenciaPCMSO();
            d.Slots.clear();
            d.dHoje = QDate();
            faltas = fFaltasVigenciaPCMSO(d);
        }
        pMsgCamposObrigatorios(faltas);
        // The programme's options travel as the document's parameters ("Cargo"
        // counts only while enabled).
        DocumentosPrograma& d = Documentos[iPrograma];
        QList<bool> opcoes;
        // The flags go by position, in the order of fOpcoesPersonalizado. A ticked but disabled
        // "Cargo" travels as false, while the other options count by their tick alone, even when
        // disabled.
        for (QCheckBox* c : d.Opcoes)
            opcoes << (c->isChecked() && (c->text() != QLatin1String("Cargo") || c->isEnabled()));
        const QString area = fRetornaCampo(QStringLiteral("SELECT ID_AreaAtuacao FROM Cli_AD WHERE ID_Cliente = :ID_Cliente"),
                                           QStringLiteral("ID_AreaAtuacao"),
                                           {{QStringLiteral("ID_Cliente"), inteiroDocto(h, QStringLiteral("ID_Cliente"))}});
        pExecutaPacote(kPacotePersonalizado, kClassePersonalizado, kComponentePersonalizado,
                       fParametrosPersonalizado(inteiroDocto(h, QStringLiteral("ID_Empresa")), fMapa(),
                                                inteiroDocto(h, QStringLiteral("ID_Cliente")), area.toInt(),
                                                inteiroDocto(h, QStringLiteral("Tipo_LevPPRA")) == 2,
                                                inteiroDocto(h, QStringLiteral("tpLevFatRiscos")), opcoes),
                       mpPreparaPreview, qint16(iPrograma));
        return;
    }
    pAbreCopia(fTipoDoctoPrograma(iPrograma), copia);
}

// --- "Documentos Anexados" --------------------------------------------------------------------

QWidget* TFrmCadCli_MapRiscos::fPaginaDoctosAnexos()
{
    TbsDoctosAnexos = MakeNamed<QWidget>(this, "TbsDoctosAnexos");
    TListaDoctos_Anexo::Dono dono;
    dono.iTipo_Docto = 6;
    dono.iTipoNovo = 2;
    dono.fCliente = [this] { return inteiroDocto(Cabecalho(), QStringLiteral("ID_Cliente")); };
    dono.fRegistro = [this] { return fMapa(); };
    dono.fPrefixo = [this](int id) { return fPrefixoCopiaMapa(fMapa(), id); };
    dono.pAntes = [this] { pSalvaAntes(); };
    dono.pAntesUpLoad = [this] {
        // ListaDoctos is assigned only after this function has been handed to the list's
        // constructor, so it is read through the member when the handler runs.
        const ClientDataSet* ds = ListaDoctos->CdsDoctos_Anexo;
        const ClientDataSet* h = Cabecalho();
        LinhaAnexo l;
        l.Orig_Registro = inteiroDocto(ds, QStringLiteral("Orig_Registro"));
        l.ID_RegFilho = inteiroDocto(ds, QStringLiteral("ID_RegFilho"));
        l.Tipo_Registro = inteiroDocto(ds, QStringLiteral("Tipo_Registro"));
        l.StatusAd = inteiroDocto(ds, QStringLiteral("StatusAd"));
        l.Status_PPRAAd = inteiroDocto(ds, QStringLiteral("Status_PPRAAd"));
        l.Status_PCMSOAd = inteiroDocto(ds, QStringLiteral("Status_PCMSOAd"));
        EstadoMapaAnexos m;
        m.Status = inteiroDocto(h, QStringLiteral("Status"));
        m.Status_PPRA = inteiroDocto(h, QStringLiteral("Status_PPRA"));
        m.Status_LTCAT = inteiroDocto(h, QStringLiteral("Status_LTCAT"));
        m.Status_PCMSO = inteiroDocto(h, QStringLiteral("Status_PCMSO"));
        if (fAnexoSomenteConsulta(l, m))
            MsgBoxAbort(fMsgSomenteConsulta());
    };
    ListaDoctos = new TListaDoctos_Anexo(TbsDoctosAnexos, dono);
    ListaDoctos->BtnIncluir->setText(QStringLiteral("&Incluir"));
    ListaDoctos->BtnEditar->setText(QStringLiteral("&Editar"));
    ListaDoctos->BtnExcluir->setText(QStringLiteral("&Excluir"));

    // A withdrawn copy of a slot empties the slot's link with its apply: the
    // map's link in Cli_MRAd, an addendum's (ID_RegFilho) in the addendum's
    // links that its row carries.
    ClientDataSet* ds = ListaDoctos->CdsDoctos_Anexo;
    ds->BeforePost = [this](ClientDataSet& d) {
        // Clearing comes first, so that a post which isn't a withdrawal can't send the command of
        // an earlier one. There is room for a single command, so each withdrawal needs its apply
        // before the next post.
        m_comandoCopia.clear();
        if (inteiroDocto(&d, QStringLiteral("Status")) != 2 || inteiroDocto(&d, QStringLiteral("Orig_Registro")) < 1)
            return;
        const int adendo = inteiroDocto(&d, QStringLiteral("ID_RegFilho"));
        const QString coluna = fColunaDaCopia(
            inteiroDocto(&d, QStringLiteral("Tipo_Docto")), inteiroDocto(&d, QStringLiteral("ID_DoctoAnexo")),
            [this, &d, adendo](const QString& c) { return valorDocto(adendo > 0 ? &d : CdsCli_MRAd, c); });
        if (!coluna.isEmpty())
            m_comandoCopia = fComandoRemoveCopia(fMapa(), qMax(adendo, 0), coluna);
    };
    ds->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        // The command travels as the apply's owner data and is taken out of the member at once, so
        // the next apply starts with none.
        ownerData = m_comandoCopia;
        m_comandoCopia.clear();
        // The copies' list of the slots is read again when next needed.
        if (!ownerData.toString().isEmpty())
            CdsDoctos_Anexo->Close();
    };
    ds->AfterApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        // The same owner data tells whether a link was emptied. Only then is the additional row
        // read again, so that the slots lose the withdrawn copy and their buttons go back to
        // generating the document.
        if (ownerData.toString().isEmpty())
            return;
        CdsCli_MRAd->Close();
        CdsCli_MRAd->Open();
        for (int p = 0; p < 3; ++p)
            pMostraCaixas(p);
    };
    return TbsDoctosAnexos;
}

// An unsaved record leaves the list closed. On later visits the list stays as loaded and only its
// buttons are recalculated, because the record's status may have changed in between.
void TFrmCadCli_MapRiscos::pAbreDoctosAnexos()
{
    if (!m_gravado)
        return;
    if (!ListaDoctos->CdsDoctos_Anexo->Active())
        ListaDoctos->pAbre();
    ListaDoctos->pHabBotoes();
}

} // namespace vemo
