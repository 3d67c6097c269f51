#pragma once
// What the environment and position editors of a map share
// (TFrmCadCli_MRLotacoes, TFrmCadCli_MRCargos): the row of the elaboration
// editor's list they describe in place (DsLinha, never moved), its extra row
// (CdsAd, Foto_01..04 and their captions), the four photos of the row in the
// map's folder of the file store, its control measures (CdsCli_MRMedControle)
// and the save question before a sub-action. A photo flag is 0 while the file
// is stored; it becomes 1 when the file is deleted, or when the store says
// the file is missing (never on another failure).

#include "UCadCli_MRPPRA.h"
#include "UMRLotacoesRegras.h"
#include "UMedidasMapa.h"

#include "platform/ui/FormBase.h"

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBGrid;
class DBRadioGroup;

class TFrmEstruturaMapa : public FormBase {
    Q_OBJECT
public:
    DataSource* DsLinha = nullptr;       // the editor's list, on the row
    ClientDataSet* CdsAd = nullptr;      // the row's extra data
    DataSource* DsAd = nullptr;
    ClientDataSet* CdsCli_MRMedControle = nullptr;
    DataSource* DsCli_MRMedControle = nullptr;
    QTabWidget* Pgc = nullptr;
    QPushButton* BtnOk = nullptr;        // "&Confirmar"
    QPushButton* BtnCancelar = nullptr;  // "C&ancelar"

    // Photos.
    QWidget* TbsFotos = nullptr;
    std::array<QLabel*, 4> ImageFoto{};
    std::array<QLabel*, 4> LbExFoto{};
    std::array<DBEdit*, 4> DBEdLegenda{};
    // Control measures.
    QWidget* TbsMedidas = nullptr;
    DBGrid* DBGridMedControle = nullptr;
    QPushButton* BtnInCli_MRMedControle = nullptr;
    QPushButton* BtnEdCli_MRMedControle = nullptr;
    QPushButton* BtnExCli_MRMedControle = nullptr;

    // The elaboration editor that opened the dialog, with its context.
    void pAbreSobre(TFrmCadCli_MRPPRA* Editor, const ContextoElaboracao& Contexto);
    ClientDataSet* Linha() const;
    bool Editavel() const { return m_editavel; }

    // Photo n (0..3): a click on the image (the file dialog), the file
    // loaded, its delete.
    void ImageFotoClick(int n);
    void pCarregaFoto(int n, const QString& sArquivo);
    void pExcluirFoto(int n);
    // The measure buttons.
    void BtnInMedidaClick();
    void BtnEdMedidaClick();
    void BtnExMedidaClick();
    // "Confirmar".
    void BtnOkClick();

protected:
    TFrmEstruturaMapa(const char* sNome, const char* sTabelaAd, QWidget* parent);

    // What each dialog says of itself.
    virtual QString fArquivoFoto(int n) const = 0;   // "LT25_01.jpg"
    virtual riskmaps::DestinoMedida fDestinoMedida() const = 0;
    virtual QString fTextoMestre() const = 0;        // "Lotação" / "Função"
    virtual QString fIDMestre() const = 0;
    virtual QString fDscMestre() const = 0;
    // Whether the measure dialog may change the measure.
    virtual bool fMedidaEditavel() const = 0;
    // Saves the row with what goes with it, in one transaction.
    virtual void pSalva() = 0;

    // A dataset of the row's own table on the map's server module: the
    // server's message on a refused change; new rows take the row's keys.
    ClientDataSet* fConjuntoLinha(const char* sTabela);
    // The pages the dialog adds in its order.
    QWidget* fPaginaFotos(const QString& sTitulo);
    QWidget* fPaginaMedidas();
    QWidget* fBotoesRodape();

    // Asks "Deseja salvar (Gravar) as informações e prosseguir?" while the
    // row is being changed: Yes saves, No stops.
    void pSalvaAntes();
    void pExigeEditavel() const;
    void pEditavel(bool bEditavel);
    // Where the measures chosen for the row go: its keys down to its level
    // (MR_Nivel), the logged user.
    riskmaps::DestinoMedida fDestinoDaLinha(int iNivel) const;
    // The row and the elaboration editor's context, as the rules read them.
    riskmaps::LinhaEditor fLinhaEditor() const;
    // The survey combo changed by the user: the row takes the change and
    // may change as the survey it was taken up by allows.
    void pMudaLevantamento(int iItem);
    // The row's Status, shown and never changed here.
    DBRadioGroup* fRadioStatus(QWidget* Pai);
    // The measure dialog on the current measure: its safety aspect, or with
    // bSaude its health one; bAutoEdit lets it change the measure.
    void pEditaMedida(bool bSaude, bool bAutoEdit);
    // Opens the extra data (the row's keys as parameters), and the measures.
    void pAbreAd(const QList<QPair<QString, QVariant>>& Chaves);
    void pAbreMedidas(const QList<QPair<QString, QVariant>>& Chaves);
    void pMostraFotos();
    void pHabMedidas();
    // Posts the extra row when changed and applies it.
    void pAplicaAd();

    QString fPastaFotos() const;
    qint64 fMapa() const;
    qint64 fCliente() const;

    bool FormCloseQuery() override;
    void FormClose() override;

    TFrmCadCli_MRPPRA* m_editor = nullptr;
    ContextoElaboracao m_ctx;
    bool m_editavel = false;
    bool m_fotosVistas = false;
    // The keys a new row of the extra data and of the measures take.
    QList<QPair<QString, QVariant>> m_chaves;

private:
    void pHabFotos();
    int fFlagFoto(int n) const;
    void pFlagFoto(int n, int iValor);
};

// Opens the dataset with its parameters by name.
void pAbreComParametros(ClientDataSet* Cds, const QList<QPair<QString, QVariant>>& Parametros);

// A link: underlined text whose click runs the action.
QLabel* fLinkMapa(QWidget* Pai, const char* sNome, const QString& sTexto);

} // namespace vemo
