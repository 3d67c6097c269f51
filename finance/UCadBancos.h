#pragma once
// TFrmCadBancos: a bank the provider collects with (module 118): code (typed
// for a new bank only), name, site, logo and the collection parameters the
// remittance and the slips apply to its titles (abatement, discount, fine,
// late interest, protest), with three pages of lists: its collection
// wallets, its remittance codes and its return codes, each row kept in a
// child form (TFrmCadBanc_Carteiras, TFrmCadBanc_Ocorrencias) that applies
// the list when confirmed.
//
// The two abatements exclude each other (finance::fAbatimentosEditaveis):
// the one that may not be typed is saved as 0. A new bank is saved before
// its lists change (the kit's save before continuing); the lists are saved
// with the bank in one transaction when the bank is confirmed. Every change
// of a list, a return code's deletion included, needs the edit right of
// module 118.

#include "core/UCadastro.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;
class DBImage;
class DBIndexComboBox;

class TFrmCadBancos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadBancos(QWidget* parent = nullptr);

    DBEdit* DBEdCod_Banco;
    DBEdit* DBEdNome;
    DBEdit* DBEdSite;
    QLabel* LbAbrir; // "Abrir": the site in the browser (http and https only)
    DBCheckBox* DBCkbStatus;
    DBImage* ImgLogotipo; // double click: "Capturar Logo"; Delete empties it
    QGroupBox* GbCobranca;
    DBEdit* DBEdAbat_Ate;
    DBIndexComboBox* CmbUni_AbatAte;
    DBEdit* DBEdDias_AbatAte;
    DBEdit* DBEdAbat_AteVenc;
    DBIndexComboBox* CmbUni_AbatAteVenc;
    DBEdit* DBEdDesc_AteVenc;
    DBIndexComboBox* CmbUni_DescAteVenc;
    DBEdit* DBEdMulta_AposVenc;
    DBIndexComboBox* CmbUni_MultaAposVenc;
    DBEdit* DBEdJuros_DiaAtraso;
    DBIndexComboBox* CmbUni_JurosDiaAtraso;
    DBEdit* DBEdDias_Protestar;

    // A page with its list: 0 the wallets, 1 the remittance codes, 2 the
    // return codes.
    struct Lista {
        int iTipo = 0;
        QWidget* Tab = nullptr;
        DBGrid* Grid = nullptr;
        QPushButton* BtnIncluir = nullptr;
        QPushButton* BtnEditar = nullptr;
        QPushButton* BtnExcluir = nullptr;
        ClientDataSet* Cds = nullptr;
        DataSource* Ds = nullptr;
    };
    QTabWidget* PgcBancos;
    Lista Carteiras;   // "Carteiras de Cobrança", CdsBanc_Carteiras
    Lista OcorRemessa; // "Ocorrências de Remessa", CdsBanc_OcorRemessa
    Lista OcorRetorno; // "Ocorrências de Retorno", CdsBanc_OcorRetorno

    // "&Incluir", "&Editar" and "&Excluir" of a page (a double click on a
    // grid with rows is "&Editar").
    void pAcaoLista(Lista& L, QPushButton* Sender);
    void ImgLogotipoDblClick();

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pRegistroGravado() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Lista pCriaLista(int iTipo, const char* sNome, const QString& sTitulo);
    // Opens the list of the page with the bank's code ("-1" while it has none).
    void pAbreLista(Lista& L);
    void pHabBotoes();
    void pMudouPagina();
    // The abatement rule: what may be typed.
    void pRegraAbatimento();
    // The fine's and the interest's boxes shown in their units' format.
    void pRegraUnidades();
    QString fCodigo() const;
    QList<Lista*> Listas() { return {&Carteiras, &OcorRemessa, &OcorRetorno}; }

    bool m_existente = false; // the form opened on a saved bank
};

} // namespace vemo
